#pragma once

#include "document/userinterface.h"
#include "platform/result.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QTableView;

namespace qm {

class DictBackupsWindow;
class DictEntryTableModel;
class DictWindowController;
class UserDefaults;

// The window of one dictionary browser, laid out by the "DictBrowserWindow" resource: the editable
// table of pairs, the search field, the imports, undo and redo on the browser's stack, and the
// read-only state of a file that does not parse. The browser (owned elsewhere) holds all the data.
class DictBrowserWindow : public QMainWindow {
    Q_OBJECT
public:
    // The user defaults keep the frame; `userInterface` answers the open panels (none: Qt's file
    // dialogs on this window); `bundleFileTypes` are the extensions the application import takes.
    DictBrowserWindow(DictWindowController *browser, UserDefaults &defaults, QStringList bundleFileTypes,
                      UserInterface *userInterface = nullptr, QWidget *parent = nullptr);
    ~DictBrowserWindow() override;

    // One saved frame for every browser window.

    DictWindowController *browser() const { return m_browser; }
    QTableView *table() const { return m_table; }
    QLineEdit *searchField() const { return m_searchField; }
    // An action of the layout by its name ("undoAction", "importStringsFileAction", ...), or none.
    QAction *action(const QString &name) const;

    // The table's add: a new empty pair at the end, shown (the filter is cleared) and being edited.
    void addNewEntry();
    // The table's remove (Delete key, button, menu): the selected pairs leave the list.
    void removeSelectedEntries();
    void importStringsFile();
    void importApplication();
    void importAdFile();
    // Keeps a copy of the unreadable file and starts an empty dictionary that saves normally.
    void keepCopyAndStartAnew();
    void cleanDictionary();
    // The kept copies of the file, to put one back (also the way out of an unreadable file).
    DictBackupsWindow *showBackups();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void bindActions();
    void buildMenus();
    void setUpTable();
    void openFileForType(Question question, const QString &title, const QStringList &extensions);
    void tellSaveFailed(const Failure &failure);
    void searchNow();
    void showNames();
    void showReadOnlyState();
    void showCount();
    void refreshActions();
    void saveFrame();
    UserInterface &userInterface();

    DictWindowController *m_browser;
    UserDefaults &m_defaults;
    QStringList m_bundleFileTypes;
    UserInterface *m_userInterface;
    std::unique_ptr<UserInterface> m_ownUserInterface;
    DictEntryTableModel *m_model = nullptr;
    QWidget *m_content = nullptr;
    QTableView *m_table = nullptr;
    QLineEdit *m_searchField = nullptr;
    QFrame *m_readOnlyBanner = nullptr;
    QLabel *m_readOnlyLabel = nullptr;
    QLabel *m_countField = nullptr;
    QTimer m_searchTimer;
    QPointer<DictBackupsWindow> m_backupsWindow;
};

} // namespace qm
