/*
 * Creates, opens, restores and closes document windows and wires each of them to the application.
 * The three ways to a window all prepare a MyDocument first, giving it the format environment
 * before any content is read, and end in adopt(), which lists the window and connects its signals.
 * A closing window reports back through windowClosed(), which unlists it and announces when none
 * is left. The autosave driver and the environment source are used only if they were set
 * beforehand.
 */
#include "interface/documentcontroller.h"

#include "document/autosavedriver.h"
#include "document/mydocument.h"
#include "document/recoverystore.h"
#include "engine/localizedstrings.h"
#include "platform/userdefaults.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace qm {

DocumentController::DocumentController(UserDefaults &defaults, UserInterface &dialogs, QStringList bundleFileTypes,
                                       QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_dialogs(dialogs)
    , m_bundleFileTypes(std::move(bundleFileTypes))
{
}

DocumentController::~DocumentController()
{
    // The list is emptied before the windows go, so code reached during their destruction sees no
    // half-deleted window in it.
    qDeleteAll(std::exchange(m_windows, {}));
}

// The count only grows, so a closed window's number is not used again: with the word untranslated,
// the names run “Untitled”, “Untitled 2”, “Untitled 3”.
QString DocumentController::nextUntitledName()
{
    ++m_untitledCount;
    const QString untitled = localizedString(u"Untitled"_s);
    return m_untitledCount == 1 ? untitled : untitled + u' ' + QString::number(m_untitledCount);
}

DocumentWindow *DocumentController::adopt(DocumentWindow *window)
{
    m_windows.append(window);
    connect(window, &DocumentWindow::newDocumentRequested, this, [this] { newDocument()->show(); });
    connect(window, &DocumentWindow::openDocumentRequested, this, &DocumentController::openDocumentWithPanel);
    connect(window, &DocumentWindow::openPathRequested, this, [this](const QString &path) {
        if (DocumentWindow *opened = openDocument(path))
            opened->show();
    });
    connect(window, &DocumentWindow::preferencesRequested, this, &DocumentController::preferencesRequested);
    connect(window, &DocumentWindow::quitRequested, this, &DocumentController::quitRequested);
    connect(window, &DocumentWindow::dictionaryBrowserRequested, this, &DocumentController::dictionaryBrowserRequested);
    connect(window, &DocumentWindow::savedAs, this, &DocumentController::noteRecentDocument);
    connect(window, &DocumentWindow::closed, this, &DocumentController::windowClosed);
    if (m_autosave) {
        // The path is asked for through the window each time, because saving under another name
        // changes it.
        m_autosave->addDocument(&window->document(), [window] { return window->filePath(); });
        connect(window, &DocumentWindow::changesDiscarded, m_autosave, &AutosaveDriver::discardRecovery);
    }
    return window;
}

DocumentWindow *DocumentController::newDocument()
{
    auto document = std::make_unique<MyDocument>(m_defaults);
    if (m_environment)
        document->setFormatEnvironment(m_environment());
    auto *window = new DocumentWindow(std::move(document), QString(), m_defaults, m_dialogs, m_bundleFileTypes, this);
    window->setUntitledName(nextUntitledName());
    return adopt(window);
}

DocumentWindow *DocumentController::openDocument(const QString &path)
{
    // Both sides are compared as absolute paths, so a relative and an absolute spelling of one
    // path lead to the same window.
    const QString canonical = QFileInfo(path).absoluteFilePath();
    for (DocumentWindow *window : std::as_const(m_windows)) {
        if (QFileInfo(window->filePath()).absoluteFilePath() == canonical)
            return window;
    }
    auto document = std::make_unique<MyDocument>(m_defaults);
    if (m_environment)
        document->setFormatEnvironment(m_environment());
    const Status read = document->readFromFile(canonical);
    if (!read) {
        AlertRequest request(Question::ReportOpenFailed);
        request.title = localizedString(u"The document “%@” could not be opened."_s);
        request.title.replace(u"%@"_s, QFileInfo(canonical).fileName());
        request.message = read.failure().text;
        request.defaultButton = localizedString(u"OK"_s);
        m_dialogs.runAlert(request);
        return nullptr;
    }
    // Filling the document from the file must not count as an edit, or the new window would ask
    // about unsaved changes on closing.
    document->updateChangeCount(MyDocument::ChangeKind::Cleared);
    // Only a file that was read gets this far, so a failed opening leaves the recent documents as
    // they were.
    noteRecentDocument(canonical);
    return adopt(new DocumentWindow(std::move(document), canonical, m_defaults, m_dialogs, m_bundleFileTypes, this));
}

DocumentWindow *DocumentController::restoreDocument(const RecoveryRecord &record)
{
    auto document = std::make_unique<MyDocument>(m_defaults);
    if (m_environment)
        document->setFormatEnvironment(m_environment());
    if (const Status restored = RecoveryStore::restore(record, *document); !restored) {
        AlertRequest request(Question::ReportRestoreFailed);
        request.title = localizedString(u"The unsaved document “%@” could not be restored."_s);
        request.title.replace(u"%@"_s, record.fileName.isEmpty() ? record.title : QFileInfo(record.fileName).fileName());
        request.message = restored.failure().text;
        request.defaultButton = localizedString(u"OK"_s);
        m_dialogs.runAlert(request);
        return nullptr;
    }
    auto *window = new DocumentWindow(std::move(document), record.fileName, m_defaults, m_dialogs, m_bundleFileTypes, this);
    // A record with a file name keeps that name; only one without takes a number from the untitled
    // count.
    if (record.fileName.isEmpty())
        window->setUntitledName(nextUntitledName());
    // Followed with the same recovery file before adopt() would give it a new one.
    if (m_autosave)
        m_autosave->addDocument(
            &window->document(), [window] { return window->filePath(); }, RecoveryStore::adopt(record));
    return adopt(window);
}

void DocumentController::openDocumentWithPanel()
{
    OpenPanelRequest request(Question::ChooseProjectsToOpen);
    request.title = localizedString(u"Open"_s);
    request.allowedExtensions = {MyDocument::projectFileExtension()};
    request.allowsMultipleSelection = true;
    const std::optional<QStringList> chosen = m_dialogs.runOpenPanel(request);
    if (!chosen)
        return;
    for (const QString &path : *chosen) {
        if (DocumentWindow *window = openDocument(path))
            window->show();
    }
}

bool DocumentController::closeAll()
{
    // Each close() that succeeds removes its window from m_windows through windowClosed(), so the
    // loop runs over a copy. If the second of three windows refuses, the first is already closed
    // and the third is not asked.
    const QList<DocumentWindow *> windows = m_windows;
    for (DocumentWindow *window : windows) {
        if (!window->close())
            return false;
    }
    return true;
}

void DocumentController::windowClosed(DocumentWindow *window)
{
    m_windows.removeOne(window);
    // This runs inside the window's own close(), which still has to return, so the deletion waits
    // for the event loop.
    window->deleteLater();
    if (m_windows.isEmpty())
        emit lastWindowClosed();
}

QStringList DocumentController::recentDocuments() const
{
    return m_defaults.value(settings::recentDocuments).value_or(QStringList());
}

void DocumentController::noteRecentDocument(const QString &path)
{
    QStringList recent = recentDocuments();
    // Removing the path first moves a known document to the front instead of listing it twice.
    // With ten entries, a new path makes eleven and the last is dropped; a known one leaves ten.
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > maximumRecentDocuments)
        recent.removeLast();
    m_defaults.setValue(settings::recentDocuments, recent);
}

} // namespace qm
