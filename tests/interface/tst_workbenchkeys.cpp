/*
 * Works through a translator's tasks by key press on a fresh copy of the example bundle: moving
 * between entries and files, typing, marking done, undoing, searching, opening menus and closing
 * windows. Most tests get their window from windowWithExample(), put the focus somewhere and send
 * chords through pressKeys(), which follows the focus as a keyboard would. Results are then read
 * from the entry panel, the document and its undo stack. Checks on things that settle a little
 * later poll with the QTRY macros, while plain comparisons demand the result at once. The last
 * test holds the README's key table against the shortcuts the window really has.
 */
#include "dictionary/dictwindowcontroller.h"
#include "document/languagetable.h"
#include "document/mydocument.h"
#include "document/windowactions.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "interface/dictbrowserwindow.h"
#include "interface/dictbrowserwindowkeeper.h"
#include "interface/entrypanel.h"
#include "interface/preferencewindow.h"
#include "platform/files.h"
#include "tests/interface/desktoptesting.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QShortcut>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;
using desktoptest::Desktop;

namespace {

// Gives the row in the Files list, which is what the table's selection is compared with, or -1
// when no file has that name.
int rowOfFile(DocumentWindow &window, const QString &name)
{
    for (int row = 0; row < window.fileListModel().rowCount(); ++row) {
        if (window.fileListModel().fileAt(row)->fileName() == name)
            return row;
    }
    return -1;
}

// A key chord sent to whatever has the focus, as the keyboard sends it; the modifiers are released
// after it, so that no later key press finds Shift still held.
void pressKeys(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The target is looked up once and kept, because the chord may move the focus; the modifiers
    // must be released on the widget that got the press. The active window stands in when nothing
    // has the focus.
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    QTest::keyClick(target, key, modifiers);
    // For Ctrl+Shift+H this releases Shift and then Control, and leaves Alt alone.
    for (const auto &[modifier, modifierKey] : {std::pair{Qt::ShiftModifier, Qt::Key_Shift},
                                                {Qt::ControlModifier, Qt::Key_Control},
                                                {Qt::AltModifier, Qt::Key_Alt}}) {
        if (modifiers & modifier)
            QTest::keyRelease(target, modifierKey);
    }
}

void typeText(const QString &text)
{
    // Unlike pressKeys() this has no fallback, so a widget must have the focus before it is
    // called.
    QTest::keyClicks(QApplication::focusWidget(), text);
}

} // namespace

// The translator's workbench driven from the keyboard alone, on the example bundle.
class WorkbenchKeysTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Desktop> m_desktop;
    QString m_bundle;

    // Gives null when the window does not become active or no file turns up in time, so callers
    // check the result before using it. The QVERIFY macros cannot do this here, since they return
    // without a value.
    DocumentWindow *windowWithExample()
    {
        DocumentWindow *window = m_desktop->documents->newDocument();
        window->show();
        if (!QTest::qWaitForWindowActive(window->window()))
            return nullptr;
        // Both questions are answered before the action that asks them is triggered.
        m_desktop->dialogs.answer(Question::ChooseFilesToAdd, m_bundle);
        m_desktop->dialogs.answer(Question::ChoosePreviousVersion, m_bundle);
        window->action(u"actionAddFile"_s)->trigger();
        if (!QTest::qWaitFor([window] { return window->fileListModel().rowCount() > 0; }))
            return nullptr;
        return window;
    }

    static void clickFile(DocumentWindow &window, const QString &name)
    {
        QTableView *files = window.fileTable();
        // Item views take mouse events on their viewport, and visualRect() is in the viewport's
        // coordinates, so the click lands in the middle of the file's first cell.
        const QModelIndex index = files->model()->index(rowOfFile(window, name), 0);
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(index).center());
    }

private slots:
    void init()
    {
        desktoptest::startFrenchDesktop(m_folder, m_desktop);
        // Comes after the desktop is started, which is what fills m_folder. Working on a copy
        // leaves the example bundle untouched.
        m_bundle = m_folder->filePath(u"Sample.app"_s);
        QVERIFY(desktoptest::copyFolder(desktoptest::exampleBundle(), m_bundle));
    }
    void cleanup()
    {
        desktoptest::stopDesktop(m_folder, m_desktop);
    }

    // Hide done entries, pick the interface file, two entries down, type, mark done: the typing lands
    // in the entry it started in, which stays in the list until the translator leaves it.
    void typingWithDoneEntriesHiddenStaysInItsEntry()
    {
        DocumentWindow *window = windowWithExample();
        QVERIFY(window);
        window->fileTable()->setFocus();
        pressKeys(Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(window->action(u"actionIgnoreLocalizedWords"_s)->isChecked());
        clickFile(*window, u"MainMenu.xib"_s);
        EntryTableModel &model = window->entryPanel().model();
        QTRY_VERIFY(model.rowCount() > 3);
        QCOMPARE(model.file()->fileName(), u"MainMenu.xib"_s);
        // Taken from allEntries(), which still holds entries the list hides, so the positions
        // match those in the final comparison.
        QList<QString> before;
        for (LocEntry *entry : model.file()->allEntries())
            before.append(entry->entry());

        // Two presses have to end on row 1, counting from 0, with the focus in the translation
        // field ready for typing.
        pressKeys(Qt::Key_Down, Qt::ControlModifier);
        pressKeys(Qt::Key_Down, Qt::ControlModifier);
        LocEntry *typedIn = window->entryPanel().selectedEntry();
        QVERIFY(typedIn);
        QCOMPARE(model.rowOfEntry(typedIn), 1);
        // Remembered as a pointer while it is still on row 2: once the typed entry leaves the
        // list, this one moves up a row, but it is still the entry that must be selected next.
        LocEntry *following = model.entryAt(2);
        QVERIFY(window->entryField()->hasFocus());

        typeText(u"XY"_s);
        // Typing alone marks the entry done, which would normally hide it under the current
        // filter. Waiting past that delay shows that the selected entry is kept.
        QTest::qWait(300); // longer than a done entry takes to leave the list
        QCOMPARE(window->entryPanel().selectedEntry(), typedIn);
        QCOMPARE(model.rowOfEntry(typedIn), 1);
        // Going on after the pause and finding "XYZ" in one piece shows that the field neither
        // changed its entry nor lost the cursor position.
        typeText(u"Z"_s);
        QVERIFY(wordText(typedIn->localizedText()).contains(u"XYZ"_s));
        QVERIFY(typedIn->isDone());

        // Marking done moves the selection on, and with that the typed entry loses its exemption
        // from the filter. The row becomes -1 in the list, while the file itself keeps the entry.
        pressKeys(Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE(model.rowOfEntry(typedIn), -1);
        QCOMPARE(window->entryPanel().selectedEntry(), following);
        QVERIFY(model.file()->allEntries().contains(typedIn));
        // Nothing else changed.
        const QList<LocEntry *> all = model.file()->allEntries();
        for (qsizetype at = 0; at < all.size(); ++at) {
            if (all.at(at) != typedIn)
                QCOMPARE(all.at(at)->entry(), before.at(at));
        }
    }

    // Ctrl+Shift+Down visits every entry not done, file after file in the Files list's order, and
    // comes round to where it started; Ctrl+Shift+Up walks the same way back.
    void nextUnfinishedGoesAcrossFiles()
    {
        DocumentWindow *window = windowWithExample();
        QVERIFY(window);
        // The expected route, worked out from the model before a key is pressed: files by their
        // row in the Files list, and the entries not done within each.
        QList<std::pair<const LocFile *, const LocEntry *>> unfinished;
        for (int row = 0; row < window->fileListModel().rowCount(); ++row) {
            const LocFile *file = window->fileListModel().fileAt(row);
            for (const LocEntry *entry : file->entries()) {
                if (!entry->isDone())
                    unfinished.append({file, entry});
            }
        }
        QVERIFY(unfinished.size() > 2);
        const QSet<const LocFile *> files = [&] {
            QSet<const LocFile *> set;
            for (const auto &[file, entry] : unfinished)
                set.insert(file);
            return set;
        }();
        // With a single file the walk would not cross a file boundary, and the test would show
        // nothing about it.
        QVERIFY(files.size() > 1);

        window->fileTable()->setFocus();
        const auto where = [window] {
            return std::pair<const LocFile *, const LocEntry *>{window->entryPanel().model().file(),
                                                                window->entryPanel().selectedEntry()};
        };
        // Runs one press more than there are entries. With 5 unfinished entries the indexes go 0
        // to 5, and the last, 5 % 5 = 0, expects the walk to be back at the first entry.
        for (qsizetype at = 0; at <= unfinished.size(); ++at) {
            pressKeys(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(where(), unfinished.at(at % unfinished.size()));
            QVERIFY(window->entryField()->hasFocus());
            // The Files list shows the file the entry is in.
            QTRY_COMPARE(window->fileTable()->selectionModel()->selectedRows().value(0).row(),
                         rowOfFile(*window, where().first->fileName()));
        }
        // The walk down ended on the first entry, so the first press up has to wrap round to the
        // last one; from there the route is followed back to index 0.
        for (qsizetype at = unfinished.size() - 1; at >= 0; --at) {
            pressKeys(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(where(), unfinished.at(at));
        }
        // With every entry done there is nowhere to go: the selection stays.
        for (const std::unique_ptr<LocFile> &file : window->document().files())
            window->document().setEntriesDone(file->allEntries(), true);
        const auto before = where();
        // Called directly and not by key, because the return value tells that no entry was found,
        // which a key press could not show.
        QVERIFY(!window->actions().nextUnfinishedEntry());
        QCOMPARE(where(), before);
    }

    // At a file's last entry Ctrl+Return goes on into the first entry of the next file.
    void markDoneGoesOnIntoTheNextFile()
    {
        DocumentWindow *window = windowWithExample();
        QVERIFY(window);
        window->fileTable()->selectRow(0);
        EntryTableModel &model = window->entryPanel().model();
        QTRY_VERIFY(model.rowCount() > 0);
        // Kept as a pointer because the same model shows the next file after the key press, when
        // its row count no longer belongs to this file.
        LocEntry *last = model.entryAt(model.rowCount() - 1);
        window->entryTable()->selectRow(model.rowCount() - 1);
        window->entryField()->setFocus();
        pressKeys(Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(last->isDone());
        // The panel has to show the second file at once, while the selection in the Files list is
        // given time to follow.
        QCOMPARE(model.file(), window->fileListModel().fileAt(1));
        QCOMPARE(window->entryPanel().selectedEntry(), model.entryAt(0));
        QTRY_COMPARE(window->fileTable()->selectionModel()->selectedRows().value(0).row(), 1);
        QVERIFY(window->entryField()->hasFocus());
    }

    // Ctrl+B puts the base text into the translation as one step that Ctrl+Z takes back.
    void copyTheBaseTextIntoTheTranslation()
    {
        DocumentWindow *window = windowWithExample();
        QVERIFY(window);
        clickFile(*window, u"Localizable.strings"_s);
        EntryTableModel &model = window->entryPanel().model();
        QTRY_VERIFY(model.rowCount() > 0);
        // Looks for an entry whose translation differs from its base text; on one where they are
        // equal, copying would change nothing and the test could not fail.
        int row = 0;
        while (row < model.rowCount() && model.entryAt(row)->localizedWord() == model.entryAt(row)->baseWord())
            ++row;
        QVERIFY(row < model.rowCount());
        LocEntry *entry = model.entryAt(row);
        const QString before = entry->entry();
        window->entryTable()->selectRow(row);
        window->entryField()->setFocus();
        // The index is the position in the undo stack, so steps + 1 afterwards means the copy was
        // recorded as exactly one command.
        const int steps = window->document().undoStack().index();
        pressKeys(Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(entry->localizedWord(), entry->baseWord());
        QCOMPARE(window->entryField()->toPlainText(), wordText(entry->baseWord()));
        QCOMPARE(window->document().undoStack().index(), steps + 1);
        // Pressed with the focus still in the translation field, so undo has to restore the
        // document's entry and the field's text together.
        pressKeys(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(entry->entry(), before);
        QCOMPARE(window->entryField()->toPlainText(), wordText(entry->localizedWord()));
    }

    // Alt and a menu's letter open the menu; F10 opens the first.
    void menusOpenFromTheKeyboard()
    {
        DocumentWindow *window = windowWithExample();
        QVERIFY(window);
        window->entryField()->setFocus();
        // Compared again after the menus have been opened: a letter that reached the translation
        // field as text would have added a step.
        const int steps = window->document().undoStack().count();
        pressKeys(Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget()->objectName(), u"menuEdit"_s);
        // Sent to the popup itself, because pressKeys() aims at the focus widget, which need not
        // be the open menu.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(window->document().undoStack().count(), steps); // nothing typed
        pressKeys(Qt::Key_N, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget()->objectName(), u"menuEntry"_s);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());

        // Moves the focus out of the text field, so F10 is tried from a list as well.
        window->entryTable()->setFocus();
        pressKeys(Qt::Key_F10);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget()->objectName(), u"menuFile"_s);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QCOMPARE(window->document().undoStack().count(), steps);
    }

    // Tab goes Files list, entry table, translation, search and back with Shift+Tab; a list is left
    // with Tab, its selection unchanged.
    void tabGoesThroughTheWindow()
    {
        DocumentWindow *window = windowWithExample();
        QVERIFY(window);
        clickFile(*window, u"Localizable.strings"_s);
        QTRY_VERIFY(window->entryPanel().model().rowCount() > 1);
        window->entryTable()->selectRow(0);
        const QList<QWidget *> order = {window->fileTable(), window->entryTable(), window->entryField(),
                                        window->searchField()};
        window->fileTable()->setFocus();
        QTRY_VERIFY(window->fileTable()->hasFocus());
        const QModelIndexList filesSelected = window->fileTable()->selectionModel()->selectedRows();
        // The focus is already on the first widget, so three Tabs cover the four. The way back
        // starts at index 2, the translation field, since the search field is where the focus then
        // stands.
        for (qsizetype at = 1; at < order.size(); ++at) {
            pressKeys(Qt::Key_Tab);
            QVERIFY2(order.at(at)->hasFocus(), qPrintable(order.at(at)->objectName()));
        }
        for (qsizetype at = order.size() - 2; at >= 0; --at) {
            // Qt reports Shift+Tab as a key of its own, Key_Backtab, with Shift held.
            pressKeys(Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY2(order.at(at)->hasFocus(), qPrintable(order.at(at)->objectName()));
        }
        QCOMPARE(window->fileTable()->selectionModel()->selectedRows(), filesSelected);
        QCOMPARE(window->entryTable()->selectionModel()->selectedRows().value(0).row(), 0);
        // A text field can take Tab as a character to insert, so the translation is checked for
        // one.
        QVERIFY(!window->entryField()->toPlainText().contains(u'\t'));
    }

    // Ctrl+End and Ctrl+Home in the entry table select the last and the first entry, shown in the
    // editor.
    void controlEndAndHomeSelect()
    {
        DocumentWindow *window = windowWithExample();
        QVERIFY(window);
        clickFile(*window, u"Localizable.strings"_s);
        EntryTableModel &model = window->entryPanel().model();
        // More than two rows make sure that the last entry is a different one from the first.
        QTRY_VERIFY(model.rowCount() > 2);
        window->entryTable()->setFocus();
        // In an item view with extended selection, Ctrl with a navigation key can move the current
        // cell without selecting it, so the check is on the selected entry and on the text in the
        // editor.
        pressKeys(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(window->entryPanel().selectedEntry(), model.entryAt(model.rowCount() - 1));
        QCOMPARE(window->entryField()->toPlainText(), wordText(model.entryAt(model.rowCount() - 1)->localizedWord()));
        pressKeys(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(window->entryPanel().selectedEntry(), model.entryAt(0));
    }

    // Escape in the search field clears it, and every file shows all its entries again.
    void escapeClearsTheSearch()
    {
        DocumentWindow *window = windowWithExample();
        QVERIFY(window);
        // Counts before the search, in the order of files(), to be matched by index at the end.
        std::vector<qsizetype> shown;
        for (const std::unique_ptr<LocFile> &file : window->document().files())
            shown.push_back(file->entries().size());
        window->searchField()->setFocus();
        typeText(u"Quit"_s);
        // Waits until the search has reached the window's actions; clearing it any earlier would
        // not show that a search in effect is undone.
        QTRY_COMPARE(window->actions().searchText(), u"Quit"_s);
        pressKeys(Qt::Key_Escape);
        QCOMPARE(window->searchField()->text(), QString());
        QTRY_COMPARE(window->actions().searchText(), QString());
        for (size_t at = 0; at < shown.size(); ++at)
            QCOMPARE(window->document().files().at(at)->entries().size(), shown.at(at));
    }

    // Preferences and the dictionary browser close with Escape and with Ctrl+W.
    void escapeAndControlWCloseTheWindows_data()
    {
        // Qt Test calls this first and runs the test of the same name once for every row, with
        // init() and cleanup() around each run. Column names and types have to match the QFETCH
        // lines there.
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("escape");
        QTest::newRow("preferences, Escape") << u"preferences"_s << true;
        QTest::newRow("preferences, Ctrl+W") << u"preferences"_s << false;
        QTest::newRow("dictionary browser, Escape") << u"browser"_s << true;
        QTest::newRow("dictionary browser, Ctrl+W") << u"browser"_s << false;
    }
    void escapeAndControlWCloseTheWindows()
    {
        QFETCH(QString, which);
        QFETCH(bool, escape);
        PreferenceWindow preferences(m_desktop->defaults);
        const QString dictionary = m_folder->filePath(u"English-French.strings"_s);
        // A dictionary with a single pair, written before the controller is given its path.
        QVERIFY(writeFileAtomically(dictionary, "\"Open\" = \"Ouvrir\";\n").ok());
        DictWindowController browser(dictionary, languageDictionary());
        DictBrowserWindowKeeper keeper(m_desktop->defaults, {}, &m_desktop->dialogs);
        QWidget *shown = nullptr;
        if (which == u"preferences") {
            preferences.showWindow();
            shown = preferences.window();
        } else {
            shown = keeper.showDictBrowserWindow(&browser);
        }
        QVERIFY(QTest::qWaitForWindowActive(shown));
        // Starts from a text field, the place where Escape or Ctrl+W might be taken by the field
        // and not reach the window.
        QWidget *focused = shown->findChild<QLineEdit *>();
        QVERIFY(focused);
        focused->setFocus();
        pressKeys(escape ? Qt::Key_Escape : Qt::Key_W, escape ? Qt::NoModifier : Qt::ControlModifier);
        QTRY_VERIFY(!shown->isVisible());
    }

    // Every Ctrl chord of the README's keyboard table is a shortcut of the window.
    void theReadmeKeyboardTableIsTrue()
    {
        DocumentWindow *window = windowWithExample();
        QVERIFY(window);
        // The macro has to expand to a string literal, because it is joined with the path when the
        // code is compiled.
        QFile readme(QStringLiteral(QM_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        const qsizetype start = text.indexOf(u"| Keys | Action |"_s);
        QVERIFY(start >= 0);
        // Shortcuts can belong to an action or stand alone as a QShortcut, so both kinds are
        // gathered from the window's children.
        QList<QKeySequence> shortcuts;
        for (const QAction *action : window->window()->findChildren<QAction *>())
            shortcuts.append(action->shortcuts());
        for (const QShortcut *shortcut : window->window()->findChildren<QShortcut *>())
            shortcuts.append(shortcut->keys());
        int checked = 0;
        // Starts at the header row, whose "Keys" cell yields no chord, and ends at the first line
        // that does not begin with a bar.
        for (const QString &line : text.mid(start).split(u'\n')) {
            if (!line.startsWith(u'|'))
                break;
            // Section 0 is the empty text before the first bar, so section 1 is the keys column:
            // "| Ctrl+B | Copy |" gives "Ctrl+B".
            const QString keys = line.section(u'|', 1, 1).trimmed();
            QStringList chords;
            // The key part is matched as short as possible, up to a space, a comma with a space,
            // or the end. "Ctrl+B, Ctrl+Shift+H" gives "Ctrl+B" and "Ctrl+Shift+H" without the
            // comma, while "Ctrl+," at the end keeps its comma as the key.
            const QRegularExpression chord(u"Ctrl\\+(Shift\\+)?(\\S+?)(?=,? |$)"_s);
            for (QRegularExpressionMatchIterator it = chord.globalMatch(keys); it.hasNext();)
                chords.append(it.next().captured(0));
            // In a written range the pattern finds just the two ends, Ctrl+1 and Ctrl+9, so the
            // row's matches are replaced by the nine chords it stands for.
            if (keys.contains(u"Ctrl+1 … Ctrl+9"_s)) {
                chords.clear();
                for (int digit = 1; digit <= 9; ++digit)
                    chords.append(u"Ctrl+"_s + QString::number(digit));
            }
            for (const QString &written : std::as_const(chords)) {
                // Portable text reads "Ctrl" and "Shift" the same way whatever the platform or
                // interface language, as the README writes them.
                QVERIFY2(shortcuts.contains(QKeySequence(written, QKeySequence::PortableText)), qPrintable(written));
                ++checked;
            }
        }
        // Guards against passing without having tested much, for instance when the table's layout
        // changes and the rows no longer yield chords.
        QVERIFY(checked > 20);
    }
};

QM_TEST(WorkbenchKeysTest)
#include "tst_workbenchkeys.moc"
