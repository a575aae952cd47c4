/*
 * Takes one document through saving, saving under a new name, reverting and closing, where each
 * answer from the user picks the next step. shouldClose() leads into save(), which goes on to
 * saveAs() when there is no path yet or the guard answers SaveAs, and both write through
 * writeTo(). The shared state is m_filePath: it is empty until a first save succeeds and takes a
 * new path only after a write to that path succeeded. A false result travels back up the chain, so
 * cancelling the save panel also keeps a closing document open.
 */
#include "document/saveflow.h"

#include "document/mydocument.h"
#include "document/userinterface.h"
#include "engine/localizedstrings.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace qm {

SaveFlow::SaveFlow(MyDocument &document, const QString &filePath, UserInterface &userInterface, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_userInterface(userInterface)
    , m_filePath(filePath)
{
    // A new document has no file yet, so the guard has nothing to remember until one is written.
    if (!m_filePath.isEmpty())
        m_guard.remember(m_filePath);
}

QString SaveFlow::displayName() const
{
    if (!m_filePath.isEmpty())
        return QFileInfo(m_filePath).fileName();
    return m_untitledName.isEmpty() ? localizedString(u"Untitled"_s) : m_untitledName;
}

void SaveFlow::setUntitledName(const QString &name)
{
    m_untitledName = name;
    emit displayNameChanged();
}

// Passes on the guard's outcome, Cancelled included. Only a failed write gives nullopt, and its
// alert has been answered by then, so callers must not report it again.
std::optional<ProjectFileGuard::SaveOutcome> SaveFlow::writeTo(const QString &path)
{
    const Result<ProjectFileGuard::SaveOutcome> written = m_guard.saveDocument(m_document, path, m_userInterface);
    if (written)
        return *written;
    AlertRequest request(Question::ReportSaveFailed);
    request.title = localizedString(u"The document could not be saved."_s);
    request.message = written.failure().text;
    request.defaultButton = localizedString(u"OK"_s);
    request.sheet = true;
    m_userInterface.runAlert(request);
    return std::nullopt;
}

bool SaveFlow::save()
{
    if (m_filePath.isEmpty())
        return saveAs();
    // A failed write is treated like Cancelled, because the user has already seen the alert.
    switch (writeTo(m_filePath).value_or(ProjectFileGuard::SaveOutcome::Cancelled)) {
    case ProjectFileGuard::SaveOutcome::Saved:
        return true;
    case ProjectFileGuard::SaveOutcome::SaveAs:
        return saveAs();
    case ProjectFileGuard::SaveOutcome::Cancelled:
        break;
    }
    return false;
}

bool SaveFlow::saveAs()
{
    const QString extension = MyDocument::projectFileExtension();
    const QString folder = m_filePath.isEmpty() ? QDir::homePath() : QFileInfo(m_filePath).path();
    SavePanelRequest panel(Question::ChooseSaveLocation);
    panel.title = localizedString(u"Save As"_s);
    // completeBaseName() cuts only at the last dot: a document at /work/Demo.v2.x is proposed as
    // Demo.v2 plus the project extension in /work.
    panel.suggestedPath = QDir(folder).filePath(QFileInfo(displayName()).completeBaseName() + u'.' + extension);
    panel.fileTypeName = localizedString(u"Quillmere Project"_s);
    panel.extension = extension;
    const std::optional<QString> chosen = m_userInterface.runSavePanel(panel);
    if (!chosen || chosen->isEmpty())
        return false;
    QString path = *chosen;
    // suffix() is what follows the last dot, so a typed "Demo.v2" keeps its v2 and gets the
    // extension added behind it.
    if (QFileInfo(path).suffix() != extension)
        path += u'.' + extension;
    const std::optional<ProjectFileGuard::SaveOutcome> outcome = writeTo(path);
    // The chosen file is the open one, changed by another program, and the user wants yet another name.
    if (outcome == ProjectFileGuard::SaveOutcome::SaveAs)
        return saveAs();
    // An empty optional equals neither SaveAs nor Saved, so a failed write ends here too and
    // m_filePath keeps its old value.
    if (outcome != ProjectFileGuard::SaveOutcome::Saved)
        return false;
    // Set before the signals, so that a slot calling displayName() gets the new name.
    m_filePath = path;
    emit displayNameChanged();
    emit savedAs(path);
    return true;
}

bool SaveFlow::revertDocumentToSaved()
{
    if (m_filePath.isEmpty())
        return false;
    AlertRequest request(Question::ConfirmRevert);
    request.title = localizedString(u"Do you want to revert to the most recently saved version of the document?"_s);
    request.message = localizedString(u"Your current changes will be lost."_s);
    request.defaultButton = localizedString(u"Revert"_s);
    request.alternateButton = localizedString(u"Cancel"_s);
    request.sheet = true;
    if (m_userInterface.runAlert(request) != AlertRequest::DefaultReturn)
        return false;
    if (!m_document.readFromFile(m_filePath))
        return false;
    // Guard and change count are touched only after a successful read; a failed one leaves the
    // document marked as edited.
    m_guard.remember(m_filePath);
    m_document.updateChangeCount(MyDocument::ChangeKind::Cleared);
    emit reverted();
    m_document.resetDictionaryPath();
    return true;
}

bool SaveFlow::shouldClose()
{
    if (!m_document.isDocumentEdited())
        return true;
    AlertRequest request(Question::ConfirmSaveChanges);
    request.title = localizedString(u"Do you want to save the changes made to the document “%@”?"_s);
    // The name goes in after the lookup, since the text is looked up with its placeholder still in
    // place.
    request.title.replace(u"%@"_s, displayName());
    request.message = localizedString(u"Your changes will be lost if you don’t save them."_s);
    request.defaultButton = localizedString(u"Save"_s);
    request.alternateButton = localizedString(u"Cancel"_s);
    request.otherButton = localizedString(u"Don’t Save"_s);
    request.sheet = true;
    switch (m_userInterface.runAlert(request)) {
    case AlertRequest::DefaultReturn:
        // Closing depends on the save: a cancelled panel or a failed write keeps the document
        // open.
        return save();
    case AlertRequest::OtherReturn:
        emit changesDiscarded(&m_document);
        return true;
    default:
        return false;
    }
}

} // namespace qm
