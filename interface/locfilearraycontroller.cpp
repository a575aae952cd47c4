/*
 * Sends chosen and dropped files to the document behind the window, using the base class for
 * panels, validation and row drags. Chosen files reach addFilePath() one by one, while a file drop
 * is collected into one list and handed over by a timer. The document supplies both the accepted
 * extensions and the user interface, so setDocument() must come before files can be added.
 */
#include "interface/locfilearraycontroller.h"

#include "document/windowactions.h"
#include "platform/deferredcall.h"

namespace qm {

LocFileArrayController::LocFileArrayController(QObject *parent)
    : FileTableArrayController(parent)
{
}

void LocFileArrayController::setDocument(WindowActions *document)
{
    // The old document is released before the new one is registered; in the other order, setting
    // the same document twice would leave it without its controller.
    if (m_document)
        m_document->setFilesArrayController(nullptr);
    m_document = document;
    setUserInterface(document ? &document->userInterface() : nullptr);
    if (document)
        document->setFilesArrayController(this);
}

std::optional<QStringList> LocFileArrayController::acceptableExtensions() const
{
    return acceptableFileTypes(m_document ? m_document->fileAdder().bundleFileTypes() : QStringList());
}

void LocFileArrayController::addFilePath(const QString &path)
{
    if (m_document)
        m_document->addFiles({path});
}

bool LocFileArrayController::acceptDrop(const DraggingInfo &info, qsizetype row, DropOperation operation)
{
    if (!info.draggingPasteboard || !info.draggingPasteboard->types().contains(Pasteboard::filenamesType()))
        return FileTableArrayController::acceptDrop(info, row, operation);
    QStringList paths;
    for (const QString &path : info.draggingPasteboard->filenames()) {
        if (isAcceptablePath(path))
            paths.append(path);
    }
    // The drop returns first; the document asks its questions afterwards.
    OneShotTimer::schedule(this, 100, paths, [this](const QVariant &userInfo) { addFilesWithTimer(userInfo); });
    return true;
}

void LocFileArrayController::addFilesWithTimer(const QVariant &userInfo)
{
    // The document can go away or be replaced during the delay: a destroyed one reads as null
    // here, and a new one receives the files.
    if (m_document)
        m_document->addFiles(userInfo.toStringList());
}

} // namespace qm
