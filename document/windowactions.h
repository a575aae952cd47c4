#pragma once

#include "document/addfiles.h"
#include "document/entrytablemodel.h"
#include "document/exporter.h"
#include "document/toolbarmodel.h"
#include "document/windowactiontable.h"
#include "engine/word.h"
#include "document/arraycontroller.h"
#include "platform/notificationcenter.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace qm {

class LocEntry;
class LocFile;
class MyDocument;
class UserDefaults;
class UserInterface;

// The actions of a document window without its widgets: the file list controller, the entry table
// of the selected file with its selection, the toolbar, navigation, done marks, searching, adding,
// exporting and deleting files. Views show the controller and the entry table and forward their
// controls here; whatever must be asked of the user goes through the UserInterface.
class WindowActions : public QObject {
    Q_OBJECT
public:
    // `registerMyNotifications` runs here; the observations end with this object.
    WindowActions(MyDocument &document, UserInterface &userInterface, UserDefaults &defaults,
                  QStringList bundleFileTypes, QObject *parent = nullptr);
    ~WindowActions() override;

    MyDocument &document() const { return m_document; }
    UserInterface &userInterface() const { return m_userInterface; }
    ArrayController &filesArrayController() { return m_filesArrayController ? *m_filesArrayController : m_plainFilesArrayController; }
    const ArrayController &filesArrayController() const
    {
        return m_filesArrayController ? *m_filesArrayController : m_plainFilesArrayController;
    }
    // The window's own controller of the file list (a table's, with its drops) in place of the
    // plain one; it must outlive this object or be replaced before it goes.
    void setFilesArrayController(ArrayController *controller);
    // The entries of the single selected file, none with none or several selected.
    EntryTableModel &entryTableModel() { return m_entryTableModel; }
    const ToolbarModel &toolbar() const { return m_toolbar; }
    FileAdder &fileAdder() { return m_fileAdder; }
    Exporter &exporter() { return m_exporter; }
    QList<LocFile *> selectedFiles() const;

    // Runs the handler of an action of the window's action table (menus and toolbar items alike).
    void perform(const QString &actionId);
    // What an action's handler asks of the window around these actions.
    void requestWindowCommand(WindowCommand command) { emit windowCommandRequested(command); }

    void nextEntry();
    void previousEntry();
    void selectNext() { nextEntry(); }
    void selectPrevious() { previousEntry(); }
    // The next (previous) entry not done yet, past the selected one, through the files in the file
    // list's order and round to where it started; false, changing nothing, when every entry is done.
    bool nextUnfinishedEntry() { return selectUnfinishedEntry(true); }
    bool previousUnfinishedEntry() { return selectUnfinishedEntry(false); }
    // Marks the selected entries done and goes to the next entry, at a file's last one into the
    // first entry of the next file.
    void checkLocalized();
    // The selected entries' base texts as their translations, one step of the undo.
    void copyBaseText();
    // The Edit menu: the document's undo stack, and the text commands of the focused field.
    void undo();
    void redo();
    void editFocusedText(const char *slot);
    void switchButton();
    // Every file shows its entries that hold the text, within the current filter settings.
    void search(const QString &text);
    const QString &searchText() const { return m_searchText; }
    void updateSearchResult(const Notification &notification);
    void removeCurrentEntryFromSearchResult(LocEntry *entry);

    void addFiles(const QStringList &paths) { m_fileAdder.addFiles(paths); }
    void addNewFile();
    void addFileSheetDidEnd(int returnCode, const QStringList &paths);
    void readNibAndStringsFile() { m_fileAdder.readNibAndStringsFile(); }
    // An export of the selected or of all files; what it did is told, or, when the user chose to
    // review the errors first, the first entry with one is selected.
    ExportReport makeLocalizedFilesAction();
    ExportReport makeAllLocalizedFilesAction();
    // Selects the file and, when the file shows it, the entry.
    void selectEntry(const LocFile *file, const LocEntry *entry);
    void deleteCurrentFile();
    void deleteFileSheetDidEnd(int returnCode);
    // The language pop-ups' actions: the document takes the language, the dictionary panel follows.
    void changeOriginalLanguage(int language);
    void changeTargetLanguage(int language);

    // What `showDictionaryBrowser` asks of the application: the browser of the two language keys.
    using DictionaryBrowserRequest = std::function<void(const QString &base, const QString &target)>;
    void setDictionaryBrowserRequest(DictionaryBrowserRequest request) { m_showDictBrowser = std::move(request); }
    void showDictionaryBrowser();

signals:
    // The file table redraws its rows: at most once per turn of the event loop.
    void fileTableReloadRequested();
    void windowCommandRequested(qm::WindowCommand command);
    void searchTextChanged(const QString &text);

private:
    void registerMyNotifications();
    ExportReport finishExport(ExportReport report, qsizetype fileCount);
    void applyFilterSettings();
    void refreshFilesContent();
    void showSelectedFile();
    void filesContentEdited();
    void connectFilesArrayController();
    void removeLeftEntries();
    bool selectUnfinishedEntry(bool forward);
    // Shows the file and selects the row, the translation editor taking the focus.
    void goToEntry(qsizetype fileIndex, int row);

    MyDocument &m_document;
    UserInterface &m_userInterface;
    UserDefaults &m_defaults;
    ArrayController m_plainFilesArrayController;
    QPointer<ArrayController> m_filesArrayController;
    EntryTableModel m_entryTableModel;
    ToolbarModel m_toolbar;
    FileAdder m_fileAdder;
    Exporter m_exporter;
    QString m_searchText;
    NotificationCenter::Observation m_entryObservation;
    NotificationCenter::Observation m_dictionaryObservation;
    DictionaryBrowserRequest m_showDictBrowser;
    bool m_reloadPending = false;
    // Done entries of the shown file that leave it once they are no longer selected; compared only.
    QList<LocEntry *> m_leavingEntries;
};

} // namespace qm
