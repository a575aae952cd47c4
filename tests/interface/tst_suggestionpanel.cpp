/*
 * Drives the suggestion list, the dictionary table, completion and pre-translation through a real
 * document window, as a user would with keys and clicks. Each test starts from the example bundle
 * in French and a small dictionary whose pairs were picked for their distance from the bundle's
 * texts. Selecting an entry fills the suggestion list; taking a pair changes the entry, the editor
 * and the document's undo stack together, so the tests compare all three. Panels may follow a
 * selection with a delay, hence the waiting checks before a list is read.
 */
#include "dictionary/dictcontroller.h"
#include "dictionary/dictentrytablemodel.h"
#include "dictionary/suggestionlist.h"
#include "document/entrytablemodel.h"
#include "document/mydocument.h"
#include "document/windowactions.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "interface/dictionarypanel.h"
#include "interface/entrypanel.h"
#include "platform/files.h"
#include "tests/interface/desktoptesting.h"

#include <QAction>
#include <QCompleter>
#include <QTableView>
#include <QListView>
#include <QTest>
#include <QTextEdit>

using namespace Qt::StringLiterals;
using namespace qm;
using desktoptest::Desktop;

namespace {

// Looks for the exact key, case included, and gives the first row that has it, or -1. Rows are
// those the table shows now, so a row number should not be kept after the selected file changes.
int rowOfKey(const EntryTableModel &model, const QString &key)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, EntryTableModel::KeyColumn).data().toString() == key)
            return row;
    }
    return -1;
}

} // namespace

// The helpers go through the current window, so they work only between init() and cleanup(), and a
// test normally selects an entry before it reads suggestions or the editor.
class SuggestionPanelTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Desktop> m_desktop;
    // Belongs to the desktop's documents, not to the test; cleanup() clears it before the desktop
    // is taken down.
    DocumentWindow *m_window = nullptr;

    EntryTableModel &model() { return m_window->entryPanel().model(); }
    // Found by object name, so renaming the widget makes this null. Only the first test checks for
    // that.
    QListView *suggestions() { return m_window->window()->findChild<QListView *>(u"suggestionList"_s); }
    QString editorText() { return m_window->entryField()->toPlainText(); }
    // Meant for keys known to be in the shown file: an unknown key would hand row -1 to entryAt().
    LocEntry *entryOfKey(const QString &key) { return model().entryAt(rowOfKey(model(), key)); }
    // Selects through the table's selection and then waits until the entry panel has followed. A
    // failed check leaves only this helper, not the calling test, though the test is still marked
    // as failed.
    void selectEntry(const QString &key)
    {
        const int row = rowOfKey(model(), key);
        QVERIFY2(row >= 0, qPrintable(key));
        QVERIFY(m_window->actions().entryTableModel().selection().selectRow(row));
        QTRY_COMPARE(m_window->entryPanel().selectedEntry(), model().entryAt(row));
    }

private slots:
    // The example bundle in French, Localizable.strings shown, and a French dictionary of a few
    // pairs like its texts.
    void init()
    {
        desktoptest::startFrenchDesktop(m_folder, m_desktop);
        const QString bundle = m_folder->filePath(u"Sample.app"_s);
        QVERIFY(desktoptest::copyFolder(desktoptest::exampleBundle(), bundle));
        m_window = m_desktop->documents->newDocument();
        m_window->show();
        // The path is chosen by the window's own controller, so the dictionary is written where
        // the program would look for it.
        const QString dictionary = m_window->dictController().path();
        QVERIFY(!dictionary.isEmpty());
        QVERIFY(QDir().mkpath(QFileInfo(dictionary).path()));
        // Only "Cancel" is there as the bundle has it, so adding the files fills in nothing else.
        QVERIFY(writeFileAtomically(dictionary, "\"revert to saved\" = \"Revenir à la version enregistrée\";\n"
                                                "\"Revert to Last Saved\" = \"Revenir à la dernière version enregistrée\";\n"
                                                "\"Revert to Saved Version\" = \"Revenir à la version\";\n"
                                                "\"Quit Demo\" = \"Quitter Demo\";\n"
                                                "\"Cancel\" = \"Annuler\";\n"));
        // Set after the file is written, so that the controller reads the pairs; the count of 5
        // below proves that it did.
        m_window->dictionaryPanel()->setPath(dictionary);
        QCOMPARE(m_window->dictController().entries().size(), 5);
        QVERIFY(desktoptest::addBundleAndSelectFile(*m_desktop, *m_window, bundle, u"Localizable.strings"_s));
        QTRY_VERIFY(rowOfKey(model(), u"Revert"_s) >= 0);
        // Preparing the window may have raised dialogs. Dropping them lets the tests count alerts
        // from zero.
        m_desktop->dialogs.clearRequests();
    }
    void cleanup()
    {
        m_window = nullptr;
        desktoptest::stopDesktop(m_folder, m_desktop);
    }

    // Covers three cases: several suggestions of falling score, a single exact one, and none at
    // all.
    void thePanelShowsTheSuggestionsOfTheSelectedEntry()
    {
        QVERIFY(suggestions());
        selectEntry(u"Revert"_s);
        const QAbstractItemModel *list = suggestions()->model();
        // Of the five pairs only the three about reverting are near enough; "Quit Demo" and
        // "Cancel" are left out.
        QTRY_COMPARE(list->rowCount(), 3);
        QCOMPARE(list->index(0, 0).data(SuggestionList::KeyRole).toString(), u"revert to saved"_s);
        QCOMPARE(list->index(0, 0).data().toString(), u"Revenir à la version enregistrée"_s);
        // The best pair differs from the base text only in letter case and gets 99; 100 is kept
        // for an exact match, as "Cancel" shows further down.
        QCOMPARE(list->index(0, 0).data(SuggestionList::ScoreRole).toInt(), 99);
        int previous = 99;
        for (int row = 1; row < list->rowCount(); ++row) {
            const int score = list->index(row, 0).data(SuggestionList::ScoreRole).toInt();
            QVERIFY(score <= previous);
            previous = score;
        }
        // The word the key has and the base text lacks is the one marked.
        for (int row = 1; row < list->rowCount(); ++row) {
            // In "Revert to Last Saved" the marked range starts at 10 and is 4 long, which is
            // "Last"; in "Revert to Saved Version" it starts at 16 and is 7 long, which is
            // "Version". Both score 75, so the test goes by the key and does not assume which
            // comes first.
            QCOMPARE(list->index(row, 0).data(SuggestionList::ScoreRole).toInt(), 75);
            const QString key = list->index(row, 0).data(SuggestionList::KeyRole).toString();
            const QList<TextRange> marked = list->index(row, 0).data(SuggestionList::DifferingWordsRole).value<QList<TextRange>>();
            QCOMPARE(marked.size(), 1);
            QCOMPARE(key.mid(marked.first().start, marked.first().length), key.contains(u"Last"_s) ? u"Last"_s : u"Version"_s);
        }
        // The delegate draws every row on one line.
        QVERIFY(suggestions()->visualRect(list->index(0, 0)).height() > 0);
        // repaint() draws at once, so the delegate runs here within the test and not at some later
        // event.
        suggestions()->viewport()->repaint();

        selectEntry(u"Cancel"_s);
        QTRY_COMPARE(list->rowCount(), 1);
        QCOMPARE(list->index(0, 0).data().toString(), u"Annuler"_s);
        QCOMPARE(list->index(0, 0).data(SuggestionList::ScoreRole).toInt(), 100);
        QVERIFY(list->index(0, 0).data(SuggestionList::DifferingWordsRole).value<QList<TextRange>>().isEmpty());
        // An entry with nothing similar in the dictionary must clear the list, not leave the
        // suggestions of the entry before.
        selectEntry(u"FilesCount"_s);
        QTRY_COMPARE(list->rowCount(), 0);
    }

    // Takes two suggestions by shortcut, tries one that does not exist, and then undoes step by
    // step to the first text.
    void controlOneTakesTheFirstSuggestionUndoably()
    {
        selectEntry(u"Revert"_s);
        QTRY_COMPARE(suggestions()->model()->rowCount(), 3);
        const QString before = editorText();
        // Makes sure the replacement will be visible; with equal texts the checks after the key
        // press would prove nothing.
        QVERIFY(before != u"Revenir à la version enregistrée"_s);
        const int stepsBefore = m_window->document().undoStack().index();
        QAction *first = m_window->action(u"actionSuggestion1"_s);
        QVERIFY(first);
        QCOMPARE(first->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_1));
        // The action for a ninth suggestion exists although the list has three rows, so its
        // shortcut can be pressed with nothing to take.
        QVERIFY(m_window->action(u"actionSuggestion9"_s));

        // Shortcuts reach their action only in an active window, so the test waits for that before
        // it sends keys.
        m_window->window()->activateWindow();
        m_window->entryField()->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(m_window->window()));
        QTest::keyClick(m_window->entryField(), Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(editorText(), u"Revenir à la version enregistrée"_s);
        QCOMPARE(wordText(entryOfKey(u"Revert"_s)->localizedWord()), u"Revenir à la version enregistrée"_s);

        QTest::keyClick(m_window->entryField(), Qt::Key_2, Qt::ControlModifier);
        // Compared with what row 1 shows and not with a fixed text, because the second and third
        // pairs have the same score.
        QCOMPARE(editorText(), suggestions()->model()->index(1, 0).data().toString());
        // No ninth suggestion: nothing changes.
        QTest::keyClick(m_window->entryField(), Qt::Key_9, Qt::ControlModifier);
        QCOMPARE(editorText(), suggestions()->model()->index(1, 0).data().toString());

        // Each replacement is one step of the document's undo, from the editor's undo key.
        QCOMPARE(m_window->document().undoStack().index(), stepsBefore + 2);
        // Undo goes backwards: the first press returns from the second suggestion to the first,
        // the next to the text before both.
        QTest::keyClick(m_window->entryField(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editorText(), u"Revenir à la version enregistrée"_s);
        QTest::keyClick(m_window->entryField(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editorText(), before);
        QCOMPARE(wordText(entryOfKey(u"Revert"_s)->localizedWord()), before);
        QCOMPARE(m_window->document().undoStack().index(), stepsBefore);
    }

    void aDoubleClickTakesTheSuggestion()
    {
        selectEntry(u"Revert"_s);
        QTRY_COMPARE(suggestions()->model()->rowCount(), 3);
        // The index is read again after the click, so the comparison relies on the list keeping
        // its rows when the entry's text changes.
        const QModelIndex third = suggestions()->model()->index(2, 0);
        const QPoint centre = suggestions()->visualRect(third).center();
        QTest::mouseClick(suggestions()->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(suggestions()->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(editorText(), third.data().toString());
    }

    // Pre-translation takes near matches by itself, so what it fills must stay not done for the
    // translator to look over.
    void pretranslationFillsEntriesAndLeavesThemNotDone()
    {
        LocEntry *revert = entryOfKey(u"Revert"_s);
        LocEntry *quit = entryOfKey(u"Quit"_s);
        const Word quitBefore = quit->localizedWord();
        // Pre-translation passes over entries that are done, so this has to hold for the test to
        // mean anything.
        QVERIFY(!revert->isDone());
        // Adding the files has already changed the document. Clearing the count first ties the
        // edited mark below to pre-translation alone.
        m_window->document().updateChangeCount(MyDocument::ChangeKind::Cleared);
        QVERIFY(!m_window->document().isDocumentEdited());
        QAction *pretranslate = m_window->action(u"actionPretranslate"_s);
        QVERIFY(pretranslate);
        pretranslate->trigger();

        QCOMPARE(wordText(revert->localizedWord()), u"Revenir à la version enregistrée"_s);
        QVERIFY(!revert->isDone());
        QCOMPARE(quit->localizedWord(), quitBefore); // "Quit Demo" is too far from "Quit Sample"
        QVERIFY(m_window->document().isDocumentEdited());
        QCOMPARE(m_desktop->dialogs.alerts().size(), 1);
        const AlertRequest summary = m_desktop->dialogs.alerts().first();
        // "revert to saved" differs only in letter case; the other files hold a "Cancel" not done yet.
        QVERIFY2(summary.message.startsWith(u"Filled 2 of "_s), qPrintable(summary.message));
        // The two groups add up to the 2 filled: "Cancel" matches exactly at 100, and "Revert"
        // takes the pair scoring 99, which falls in 95-99.
        QVERIFY2(summary.message.endsWith(u"(100: 1, 95-99: 1)."_s), qPrintable(summary.message));
    }

    // Four ways to put in a whole translation, run through the same checks so that they behave
    // alike under undo and redo.
    void undoAndRedoOfEachWholeTextEdit_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("suggestion") << u"suggestion"_s;
        QTest::newRow("dictionary pair") << u"dictionary pair"_s;
        QTest::newRow("completion") << u"completion"_s;
        QTest::newRow("pre-translation") << u"pre-translation"_s;
    }

    // A whole translation put in is one step of the document's undo of its own, apart from the
    // typing before it: Ctrl+Z takes back the one, then the other; Redo puts it back.
    void undoAndRedoOfEachWholeTextEdit()
    {
        QFETCH(QString, kind);
        selectEntry(u"Revert"_s);
        QTRY_COMPARE(suggestions()->model()->rowCount(), 3);
        LocEntry *revert = entryOfKey(u"Revert"_s);
        const QString original = revert->entry();
        UndoStack &undo = m_window->document().undoStack();
        m_window->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window->window()));
        QTextEdit *editor = m_window->entryField();
        editor->setFocus();
        const bool typing = kind != u"pre-translation"; // pre-translation fills only entries not done
        if (typing) {
            // Selecting all first makes the typing replace the old text. The five letters together
            // count as one undo step, which the last check of the test depends on.
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, u"Reven"_s);
        }
        // For pre-translation nothing was typed, so this equals the original text.
        const QString typed = revert->entry();
        const int steps = undo.index();

        QString expected = u"Revenir à la version enregistrée"_s;
        if (kind == u"suggestion") {
            QTest::keyClick(editor, Qt::Key_1, Qt::ControlModifier);
        } else if (kind == u"dictionary pair") {
            QTableView *pairs = m_window->dictionaryPanel()->table();
            QTRY_VERIFY(pairs->model()->rowCount() > 0);
            int row = 0;
            // Searches by key, since the table's order is its own; the check after the loop
            // catches a row that ran off the end.
            while (row < pairs->model()->rowCount()
                   && pairs->model()->index(row, DictEntryTableModel::KeyColumn).data().toString() != u"revert to saved")
                ++row;
            QVERIFY(row < pairs->model()->rowCount());
            const QPoint cell = pairs->visualRect(pairs->model()->index(row, 1)).center();
            QTest::mouseClick(pairs->viewport(), Qt::LeftButton, {}, cell);
            QTest::mouseDClick(pairs->viewport(), Qt::LeftButton, {}, cell);
        } else if (kind == u"completion") {
            QTest::keyClick(editor, Qt::Key_F5);
            QAbstractItemView *popup = editor->findChild<QCompleter *>()->popup();
            QTRY_VERIFY(popup->isVisible());
            // Read from the popup before accepting, because completion may offer another text than
            // the best suggestion.
            expected = popup->model()->index(0, 0).data().toString();
            // The popup takes the keys itself while it is open: Down moves to the first row and
            // Return accepts it.
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        } else {
            m_window->action(u"actionPretranslate"_s)->trigger();
        }
        QCOMPARE(wordText(revert->localizedWord()), expected);
        QCOMPARE(editorText(), expected);
        // Exactly one step more, however many characters changed; a count of two would mean that
        // undo could stop halfway through the replacement.
        QCOMPARE(undo.index(), steps + 1);
        const QString after = revert->entry();

        // Clicking in the table or using the popup may have moved the focus, and the undo key has
        // to arrive in the editor.
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(revert->entry(), typed);
        QCOMPARE(editorText(), wordText(revert->localizedWord()));
        m_window->action(u"actionRedo"_s)->trigger();
        QCOMPARE(revert->entry(), after);
        QCOMPARE(editorText(), expected);
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        if (typing)
            QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(revert->entry(), original);
        // Counted from the index before typing, n: typing gives n+1, the replacement n+2, undo
        // n+1, redo n+2, and two undos bring back n, one less than steps. Pre-translation goes n,
        // n+1, n, n+1, n and so ends at steps itself.
        QCOMPARE(undo.index(), steps - (typing ? 1 : 0));
    }

    // init() has already read the pairs, yet the action must still report the missing file and
    // leave the entries alone, not go on with what was read earlier.
    void pretranslationWithoutADictionarySaysSo()
    {
        QVERIFY(QFile::remove(m_window->dictController().path()));
        const Word before = entryOfKey(u"Revert"_s)->localizedWord();
        m_window->action(u"actionPretranslate"_s)->trigger();
        QCOMPARE(m_desktop->dialogs.alerts().size(), 1);
        QCOMPARE(m_desktop->dialogs.alerts().first().title, u"The dictionary could not be read."_s);
        // The title is fixed, but the message may carry a reason from the system, so the test asks
        // only that there is one.
        QVERIFY(!m_desktop->dialogs.alerts().first().message.isEmpty());
        QCOMPARE(entryOfKey(u"Revert"_s)->localizedWord(), before);
    }
};

QM_TEST(SuggestionPanelTest)
#include "tst_suggestionpanel.moc"
