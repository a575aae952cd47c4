/*
 * Turns files into rows and drags into row moves or file additions. Chosen files run from add()
 * through didEndOpenSheet(), dropped ones through acceptDrop(); both routes test every path with
 * isAcceptablePath() before handing it to the virtual addFilePath(), so a subclass can send the
 * files elsewhere. The types on the pasteboard tell a row drag from a file drop, and the row type
 * is looked at first. A drop has to pass validateDrop() before acceptDrop() is called.
 */
#include "interface/filetablearraycontroller.h"

#include "document/pathnames.h"
#include "document/userinterface.h"
#include "engine/localizedstrings.h"

using namespace Qt::StringLiterals;

namespace qm {

FileTableArrayController::FileTableArrayController(QObject *parent)
    : DraggableTableArrayController(parent)
{
}

bool FileTableArrayController::isAcceptablePath(const QString &path) const
{
    // No list accepts every path, while a list that is present but empty rejects every path.
    const std::optional<QStringList> extensions = acceptableExtensions();
    return !extensions || extensions->contains(pathExtension(path));
}

void FileTableArrayController::addFilePath(const QString &path)
{
    if (!m_pathObjectClass)
        return;
    // The factory may answer null for a path, in which case no row is added.
    if (std::unique_ptr<Object> object = m_pathObjectClass(path))
        addObject(std::move(object));
}

void FileTableArrayController::add()
{
    if (!m_userInterface)
        return;
    OpenPanelRequest request(Question::ChooseFilesToAdd);
    request.title = localizedString(u"OpenPanel"_s);
    request.allowsMultipleSelection = true;
    request.canChooseFiles = true;
    request.canChooseDirectories = acceptDirectory();
    // The panel can't tell "no list" from an empty one, since both arrive as an empty list.
    // didEndOpenSheet() tests the paths again, where the difference still counts.
    request.allowedExtensions = acceptableExtensions().value_or(QStringList());
    request.sheet = true;
    const std::optional<QStringList> chosen = m_userInterface->runOpenPanel(request);
    didEndOpenSheet(chosen ? AlertRequest::DefaultReturn : AlertRequest::AlternateReturn, chosen.value_or(QStringList()));
}

void FileTableArrayController::didEndOpenSheet(int returnCode, const QStringList &paths)
{
    if (returnCode != AlertRequest::DefaultReturn)
        return;
    for (const QString &path : paths) {
        if (isAcceptablePath(path))
            addFilePath(path);
    }
}

DragOperation FileTableArrayController::validateDrop(const DraggingInfo &info, qsizetype proposedRow,
                                                     DropOperation operation) const
{
    if (!info.draggingPasteboard)
        return DragOperation::None;
    const QStringList types = info.draggingPasteboard->types();
    // A row drag is settled here and never falls through to the file names, even if the pasteboard
    // holds both. Rows land between rows, not on one.
    if (types.contains(dragRowTypeName()))
        return operation == DropOperation::Above && isOwnRowDrop(info, proposedRow) ? DragOperation::Move : DragOperation::None;
    if (types.contains(Pasteboard::filenamesType()) && (operation == DropOperation::Above || proposedRow == -1)) {
        const QStringList paths = info.draggingPasteboard->filenames();
        // One acceptable path is enough to allow the drop; acceptDrop() leaves out the rest. With
        // "nib" as the one accepted extension, a drop of a.nib and b.txt is allowed and adds just
        // a.nib.
        return std::any_of(paths.cbegin(), paths.cend(), [this](const QString &path) { return isAcceptablePath(path); })
                   ? DragOperation::Move
                   : DragOperation::None;
    }
    return DragOperation::None;
}

bool FileTableArrayController::acceptDrop(const DraggingInfo &info, qsizetype row, DropOperation operation)
{
    // The operation isn't checked again, so a caller that skips validateDrop() could drop onto a
    // row.
    Q_UNUSED(operation);
    if (!info.draggingPasteboard)
        return false;
    const QStringList types = info.draggingPasteboard->types();
    if (types.contains(dragRowTypeName()))
        return acceptRowDrop(info, row);
    if (!types.contains(Pasteboard::filenamesType()))
        return false;
    for (const QString &path : info.draggingPasteboard->filenames()) {
        if (isAcceptablePath(path))
            addFilePath(path);
    }
    // True means that the drop carried file names, not that a row was added.
    return true;
}

// A sorted list shows its sort order again after the move.
bool FileTableArrayController::acceptRowDrop(const DraggingInfo &info, qsizetype row)
{
    const std::optional<QList<qsizetype>> rows = ownDraggedRows(info);
    // The row is an insertion point, so the content size itself is valid: with three objects, 0 to
    // 3 are allowed and 3 means after the last.
    if (!rows || row < 0 || row > content().size())
        return false;
    moveRows(*rows, row);
    rearrangeObjects();
    return true;
}

void FileTableArrayController::showCurrentItemWithFinder()
{
    const QString path = firstSelectedPath();
    if (m_userInterface && !path.isEmpty())
        m_userInterface->revealInFileViewer(path);
}

void FileTableArrayController::openCurrentItem()
{
    const QString path = firstSelectedPath();
    if (m_userInterface && !path.isEmpty())
        m_userInterface->openFile(path);
}

QStringList FileTableArrayController::filesPathArray() const
{
    QStringList paths;
    for (const Object *object : content()) {
        const QVariant path = object->valueForKey(u"path");
        if (path.isValid())
            paths.append(path.toString());
    }
    return paths;
}

QString FileTableArrayController::firstSelectedPath() const
{
    const QList<Object *> selected = selectedObjects();
    // An object without a "path" gives an invalid variant and so an empty string, which lets
    // callers treat it like an empty selection.
    return selected.isEmpty() ? QString() : selected.first()->valueForKey(u"path").toString();
}

} // namespace qm
