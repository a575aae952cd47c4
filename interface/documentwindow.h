#pragma once

#include "document/filelistmodel.h"
#include "document/saveflow.h"
#include "document/userinterface.h"
#include "document/windowactiontable.h"
#include "interface/dictionarypanel.h"
#include "interface/locfilearraycontroller.h"
#include "interface/locfiletableview.h"
#include "interface/searchhighlightdelegate.h"
#include "interface/spellcheckhighlighter.h"
#include "document/popupbutton.h"

#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>

#include <memory>

class QAction;
class QMimeData;

namespace qm {

class DictController;
class DocumentToolbar;
class EntryPanel;
class MyDocument;
class UserDefaults;
class WindowActions;

// The window controller of one project document: it owns the document, loads the window resource
// "MainWindow", binds its views to the document's properties and its menus and toolbar to the
// document's actions and its save flow, and answers the document's questions with the dialogs it is
// given (the translation editor's focus it handles itself). The application's commands it hands to
// its owner.
class DocumentWindow : public QObject, public UserInterface {
    Q_OBJECT
public:
    DocumentWindow(std::unique_ptr<MyDocument> document, const QString &filePath, UserDefaults &defaults,
                   UserInterface &dialogs, const QStringList &bundleFileTypes, QObject *parent = nullptr);
    ~DocumentWindow() override;

    MyDocument &document() const { return *m_document; }
    WindowActions &actions() const { return *m_actions; }
    QMainWindow *window() const { return m_window; }
    SaveFlow &saveFlow() { return m_saveFlow; }
    const QString &filePath() const { return m_saveFlow.filePath(); }
    QString displayName() const { return m_saveFlow.displayName(); }
    void setUntitledName(const QString &name) { m_saveFlow.setUntitledName(name); }

    QAction *action(const QString &objectName) const;
    DocumentToolbar &toolbar() const { return *m_toolbar; }
    EntryPanel &entryPanel() const { return *m_entryPanel; }
    FileListModel &fileListModel() { return m_fileListModel; }
    LocFileArrayController &filesArrayController() { return m_filesController; }
    LocFileTableView *fileTable() const { return m_fileTable; }
    QTableView *entryTable() const { return m_entryTable; }
    QTextEdit *entryField() const { return m_entryField; }
    QLineEdit *searchField() const { return m_searchField; }
    QLineEdit *titleField() const { return m_titleField; }
    QDockWidget *drawer() const { return m_drawer; }
    QProgressBar *progressIndicator() const { return m_progress; }
    // What is left in the file shown and in the project.
    QLabel *progressSummary() const { return m_progressSummary; }
    SearchHighlightDelegate *searchHighlight() const { return m_searchHighlight; }
    PopUpButton &languageFromPp() { return m_languageFromPp; }
    PopUpButton &languageToPp() { return m_languageToPp; }
    DictionaryPanel *dictionaryPanel() const { return m_dictionaryPanel; }
    DictController &dictController() const;
    SpellCheckHighlighter *spellChecking() const { return m_spellChecking; }

    void show();
    bool save() { return m_saveFlow.save(); }
    bool saveAs() { return m_saveFlow.saveAs(); }
    void revertDocumentToSaved() { m_saveFlow.revertDocumentToSaved(); }
    // Closes the window after the question over unsaved changes; false when the user keeps it open.
    bool close();
    // Enables every menu item and toolbar item as the action table says for the window's state.
    void refreshActions();
    WindowState windowState() const;

    std::optional<QStringList> runOpenPanel(const OpenPanelRequest &request) override { return m_dialogs.runOpenPanel(request); }
    std::optional<QString> runSavePanel(const SavePanelRequest &request) override { return m_dialogs.runSavePanel(request); }
    int runAlert(const AlertRequest &request) override { return m_dialogs.runAlert(request); }
    void revealInFileViewer(const QString &path) override { m_dialogs.revealInFileViewer(path); }
    void openFile(const QString &path) override { m_dialogs.openFile(path); }
    void focusTranslationEditor(bool selectAll) override;
    // A window-modal progress dialog that appears when the work lasts, with Cancel where allowed.
    void beginProgress(const QString &title, qsizetype steps, bool cancellable) override;
    bool advanceProgress(qsizetype done) override;
    void endProgress() override;
    QProgressDialog *progressDialog() const { return m_progressDialog; }
    void editFocusedText(const char *command) override;

signals:
    void newDocumentRequested();
    void openDocumentRequested();
    // A recent document was chosen or a project file dropped on the window.
    void openPathRequested(const QString &path);
    void preferencesRequested();
    void quitRequested();
    void dictionaryBrowserRequested(const QString &base, const QString &target);
    // The document was saved under a path (for the recent documents).
    void savedAs(const QString &path);
    // Closing, the user chose not to save: the changes are not wanted, nor any copy of them.
    void changesDiscarded(qm::MyDocument *document);
    void closed(qm::DocumentWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void windowControllerDidLoadNib();
    void findOutlets();
    void bindTitleAndLanguages();
    void bindMenuActions();
    void performWindowCommand(WindowCommand command);
    void bindSwitches();
    void bindDictionaryPanel();
    void bindSpellChecking();
    void updateWindowTitle();
    void showLoadingFiles();
    void showProgressSummary();
    void selectFirstFileIfNone();
    void showSearch(const QString &text);
    void showDocumentLanguages();
    void saveWindowFrame();
    void customizeToolbar();
    static QStringList droppedProjectFiles(const QMimeData *data);

    std::unique_ptr<MyDocument> m_document;
    UserDefaults &m_defaults;
    UserInterface &m_dialogs;
    SaveFlow m_saveFlow;
    LocFileArrayController m_filesController;
    std::unique_ptr<WindowActions> m_actions;
    FileListModel m_fileListModel;
    PopUpButton m_languageFromPp;
    PopUpButton m_languageToPp;
    QPointer<QMainWindow> m_window;
    QPointer<LocFileTableView> m_fileTable;
    QPointer<QTableView> m_entryTable;
    QPointer<QLineEdit> m_titleField;
    QPointer<QLineEdit> m_basewordField;
    QPointer<QTextEdit> m_entryField;
    QPointer<QLineEdit> m_searchField;
    QPointer<DictionaryPanel> m_dictionaryPanel;
    QPointer<SpellCheckHighlighter> m_spellChecking;
    QPointer<QDockWidget> m_drawer;
    QPointer<QProgressBar> m_progress;
    QPointer<QLabel> m_progressSummary;
    QPointer<QProgressDialog> m_progressDialog;
    QPointer<SearchHighlightDelegate> m_searchHighlight;
    std::unique_ptr<EntryPanel> m_entryPanel;
    std::unique_ptr<DocumentToolbar> m_toolbar;
    QTimer m_searchTimer;
    bool m_closing = false;
};

} // namespace qm
