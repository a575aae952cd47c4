#pragma once

#include "engine/fileformat.h"
#include "interface/documentwindow.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

namespace qm {

class AutosaveDriver;
struct RecoveryRecord;
class UserDefaults;
class UserInterface;

// The desktop's documents: one window per document, made new, opened from project files (once
// each), remembered in the recent documents, and closed one by one or all at once on quitting, with
// the question over unsaved changes for each.
class DocumentController : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype maximumRecentDocuments = 10;

    DocumentController(UserDefaults &defaults, UserInterface &dialogs, QStringList bundleFileTypes, QObject *parent = nullptr);
    ~DocumentController() override;

    // What the documents' readers and writers are told, asked for each new document.
    void setFormatEnvironmentSource(std::function<FormatEnvironment()> source) { m_environment = std::move(source); }
    // Follows every document from then on (the driver outlives this controller).
    void setAutosaveDriver(AutosaveDriver *autosave) { m_autosave = autosave; }

    const QList<DocumentWindow *> &windows() const { return m_windows; }
    // `applicationShouldOpenUntitledFile` answered yes: a new document from the defaults.
    DocumentWindow *newDocument();
    // The window of the project file, made when it is not open yet; none (after telling the user)
    // when the file cannot be read.
    DocumentWindow *openDocument(const QString &path);
    // The window of a document left unsaved by an earlier run, with the recovered content, marked
    // edited, under its project file's name if it had one; none (after telling the user) when it does not read.
    DocumentWindow *restoreDocument(const RecoveryRecord &record);
    // The open panel for project files.
    void openDocumentWithPanel();
    // Asks about every window's unsaved changes and closes them; false as soon as one stays open.
    bool closeAll();

    QStringList recentDocuments() const;
    void noteRecentDocument(const QString &path);

signals:
    void preferencesRequested();
    void quitRequested();
    void dictionaryBrowserRequested(const QString &base, const QString &target);
    void lastWindowClosed();

private:
    DocumentWindow *adopt(DocumentWindow *window);
    void windowClosed(DocumentWindow *window);
    QString nextUntitledName();

    UserDefaults &m_defaults;
    UserInterface &m_dialogs;
    QStringList m_bundleFileTypes;
    std::function<FormatEnvironment()> m_environment;
    AutosaveDriver *m_autosave = nullptr;
    QList<DocumentWindow *> m_windows; // children of this controller
    int m_untitledCount = 0;
};

} // namespace qm
