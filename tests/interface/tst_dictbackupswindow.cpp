/*
 * Checks the window that lists the kept copies of a dictionary file and puts a chosen one back.
 * Each test first writes the file, once or several times, then opens the browser on it and reaches
 * the backups window through the browser's own action. A restore is followed through the file's
 * bytes, the browser's entries and the refreshed list, where the copies are told apart by their
 * pair counts.
 */
#include "tests/testsupport.h"

#include "dictionary/dictionarybackups.h"
#include "dictionary/dictionaryfile.h"
#include "dictionary/dictwindowcontroller.h"
#include "document/languagetable.h"
#include "document/userinterface.h"
#include "interface/dictbackupswindow.h"
#include "interface/dictbrowserwindow.h"
#include "platform/files.h"
#include "platform/userdefaults.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace Qt::StringLiterals;
using namespace qm;

namespace {

// The three contents differ in their number of pairs, so the count shown in a row tells which
// content that copy holds.
const QByteArray kOnePair = "\"Open\" = \"Ouvrir\";\n";
const QByteArray kTwoPairs = "\"Open\" = \"Ouvrir\";\n\"Save\" = \"Enregistrer\";\n";
const QByteArray kThreePairs = "\"Open\" = \"Ouvrir\";\n\"Save\" = \"Enregistrer\";\n\"Close\" = \"Fermer\";\n";

} // namespace

// The browser's list of kept copies of its dictionary file, and Restore.
class DictBackupsWindowTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<UserDefaults> m_defaults;
    QString m_path;
    ScriptedUserInterface m_ui;
    std::unique_ptr<DictWindowController> m_browser;
    std::unique_ptr<DictBrowserWindow> m_window;

    // The dictionary file must be in place before this is called, since the browser is made from
    // its path. The window gets plain pointers to the browser and the scripted interface, so both
    // have to outlive it.
    void openBrowser()
    {
        m_browser = std::make_unique<DictWindowController>(m_path, languageDictionary());
        m_browser->registerMyNotifications();
        m_window = std::make_unique<DictBrowserWindow>(m_browser.get(), *m_defaults, QStringList{u"app"_s}, &m_ui);
        m_window->show();
    }

    // Goes the way a user does, through the action, and finds the backups window as a child of the
    // browser window, which therefore owns it. Null when the action or the window is not there.
    DictBackupsWindow *openBackups()
    {
        QAction *show = m_window->action(u"showBackupsAction"_s);
        if (!show)
            return nullptr;
        show->trigger();
        return m_window->findChild<DictBackupsWindow *>();
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        m_defaults = std::make_unique<UserDefaults>(m_folder->filePath(u"defaults.ini"_s));
        m_path = m_folder->filePath(u"English-French.strings"_s);
        // The scripted interface is a plain member that lives through the whole test class, so
        // requests and answers left by an earlier test are cleared here.
        m_ui = ScriptedUserInterface();
    }
    void cleanup()
    {
        // The reverse of the order of making: the window uses the browser and the settings, and
        // the files lie in the folder.
        m_window.reset();
        m_browser.reset();
        m_defaults.reset();
        m_folder.reset();
    }

    void theMenuOffersTheBackups()
    {
        QVERIFY(writeFileAtomically(m_path, kOnePair).ok());
        openBrowser();
        QAction *show = m_window->action(u"showBackupsAction"_s);
        QVERIFY(show);
        QVERIFY(show->isEnabled());
        bool inMenu = false;
        // Looks through the top-level menus; an entry without a menu is passed over.
        for (QAction *menu : m_window->menuBar()->actions())
            inMenu = inMenu || (menu->menu() && menu->menu()->actions().contains(show));
        QVERIFY(inMenu);
    }

    void noBackupsYet()
    {
        // This plain write keeps no copy, unlike writeDictionaryFile(), so the list starts out
        // empty.
        QVERIFY(writeFileAtomically(m_path, kOnePair).ok());
        openBrowser();
        DictBackupsWindow *backups = openBackups();
        QVERIFY(backups);
        QVERIFY(backups->isVisible());
        QCOMPARE(backups->list()->topLevelItemCount(), 0);
        QVERIFY(!backups->restoreButton()->isEnabled());
        // With no row selected the call answers false, even when it does not come through the
        // disabled button.
        QVERIFY(!backups->restoreSelected());
        QVERIFY(!backups->statusField()->text().isEmpty());
    }

    void listsDatesAndPairCountsNewestFirst()
    {
        // A copy is made of the content being replaced. Three writes thus leave two copies, of one
        // and of two pairs; the first write had nothing to replace, and the three pairs are the
        // current file.
        QVERIFY(writeDictionaryFile(m_path, kOnePair).ok());
        QVERIFY(writeDictionaryFile(m_path, kTwoPairs).ok());
        QVERIFY(writeDictionaryFile(m_path, kThreePairs).ok());
        openBrowser();
        DictBackupsWindow *backups = openBackups();
        QVERIFY(backups);
        // Read from disk apart from the window, as a check on both the number of rows and their
        // order.
        const QList<DictionaryBackup> kept = DictionaryBackups(m_path).backups();
        QCOMPARE(kept.size(), 2);
        QCOMPARE(backups->list()->topLevelItemCount(), 2);
        QCOMPARE(backups->list()->topLevelItem(0)->text(1), u"2"_s);
        QCOMPARE(backups->list()->topLevelItem(1)->text(1), u"1"_s);
        QCOMPARE(backups->list()->topLevelItem(0)->text(0),
                 QLocale().toString(kept[0].time.toLocalTime(), QLocale::ShortFormat));
    }

    void restoreBringsTheBytesBackAndIsUndoable()
    {
        QVERIFY(writeDictionaryFile(m_path, kOnePair).ok());
        QVERIFY(writeDictionaryFile(m_path, kThreePairs).ok());
        openBrowser();
        QCOMPARE(m_browser->entries().size(), 3);
        DictBackupsWindow *backups = openBackups();
        QVERIFY(backups);
        QCOMPARE(backups->list()->topLevelItemCount(), 1);
        // Selecting a row is what enables the Restore button.
        backups->list()->setCurrentItem(backups->list()->topLevelItem(0));
        QVERIFY(backups->restoreButton()->isEnabled());
        QSignalSpy restored(backups, &DictBackupsWindow::restored);
        backups->restoreButton()->click();
        QCOMPARE(restored.size(), 1);
        QCOMPARE(qmtest::bytesAt(m_path), kOnePair);
        // The open browser has to take up the restored file, or its next save would write the old
        // entries back; the table must follow it.
        QCOMPARE(m_browser->entries().size(), 1);
        QCOMPARE(m_window->table()->model()->rowCount(), 1);
        // The replaced file is now the newest copy: restoring it undoes the restore.
        QCOMPARE(backups->list()->topLevelItemCount(), 2);
        QCOMPARE(backups->list()->topLevelItem(0)->text(1), u"3"_s);
        QVERIFY(!backups->statusField()->text().isEmpty());
        // The list has changed with the restore, so the row is chosen again.
        backups->list()->setCurrentItem(backups->list()->topLevelItem(0));
        QVERIFY(backups->restoreSelected());
        QCOMPARE(qmtest::bytesAt(m_path), kThreePairs);
        QCOMPARE(m_browser->entries().size(), 3);
    }

    void unsavedEditsAreKeptBeforeARestore()
    {
        QVERIFY(writeDictionaryFile(m_path, kOnePair).ok());
        QVERIFY(writeDictionaryFile(m_path, kTwoPairs).ok());
        openBrowser();
        // The third pair exists in the browser alone; the file still has two.
        PlistDictionary added;
        added.insert(u"Quit"_s, PlistValue(u"Quitter"_s));
        m_browser->addDictionary(added);
        QVERIFY(m_browser->isEdited());
        DictBackupsWindow *backups = openBackups();
        QVERIFY(backups);
        QCOMPARE(backups->list()->topLevelItemCount(), 1);
        // The one-pair copy is in the first row now but moves down as newer copies come in, so the
        // restore has to hold on to the copy and not to its row number.
        backups->list()->setCurrentItem(backups->list()->topLevelItem(0));
        // Saving the edits first makes a copy of its own: the chosen one is still the one put back.
        QVERIFY(backups->restoreSelected());
        QCOMPARE(qmtest::bytesAt(m_path), kOnePair);
        QVERIFY(!m_browser->isEdited());
        // From the newest: the three pairs replaced by the restore, the two pairs replaced by
        // saving the edits, and the original single pair. The unsaved pair can thus still be
        // brought back.
        QCOMPARE(backups->list()->topLevelItemCount(), 3);
        QCOMPARE(backups->list()->topLevelItem(0)->text(1), u"3"_s);
        QCOMPARE(backups->list()->topLevelItem(1)->text(1), u"2"_s);
    }
};

QM_TEST(DictBackupsWindowTest)
#include "tst_dictbackupswindow.moc"
