/*
 * Tests the dictionary panel with real widgets: a translation editor and a base-word field send it
 * lookups, and the keys left in its table show which filter is in force. A fixture writes seven
 * pairs to a temporary file, loads them and joins the widgets by signals, so that a translation
 * chosen in the table travels back to the editor as a command on an undo stack. Each test function
 * builds its own fixture and shares no state with the next. Filter changes are mostly awaited with
 * QTRY macros, since a lookup need not take effect before its call returns.
 */
#include "tests/testsupport.h"

#include "dictionary/dictcontroller.h"
#include "dictionary/dictentrytablemodel.h"
#include "interface/dictionarypanel.h"
#include "interface/texthelpers.h"
#include "interface/translationcompleter.h"
#include "platform/files.h"
#include "platform/undostack.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

using namespace Qt::StringLiterals;
using namespace qm;

namespace {

// Reads through the view's own model, so the result holds the keys that the filter leaves, in the
// order of the rows.
QStringList keys(const QTableView *table)
{
    QStringList texts;
    const QAbstractItemModel *model = table->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, DictEntryTableModel::KeyColumn).data().toString());
    return texts;
}

// A whole text put into the editor as the document makes it: one step of its undo stack.
class ReplaceTextCommand : public qm::UndoCommand {
public:
    // The old text is recorded here and not in redo(), so the command has to be built before the
    // text changes. Building it leaves the editor as it is.
    ReplaceTextCommand(QTextEdit *editor, QString text)
        : m_editor(editor)
        , m_before(editor->toPlainText())
        , m_after(std::move(text))
    {
    }
    void redo() override { m_editor->setPlainText(m_after); }
    void undo() override { m_editor->setPlainText(m_before); }

private:
    // Not owned: the editor has to outlive the undo stack that holds this command.
    QTextEdit *m_editor;
    QString m_before;
    QString m_after;
};

// A panel on a dictionary file, fed by a translation editor and a base-word field of the test's
// own, wired as a document window wires them.
struct PanelFixture {
    PanelFixture()
        : path(dir.filePath(u"English-French.strings"_s))
        , editor(TextDocumentEditor(text.document(),
                                    [this](const QString &value) { undoStack.push(new ReplaceTextCommand(&text, value)); }))
    {
        (void)writeFileAtomically(path, "\"Open\" = \"Ouvrir\";\n\"Open File\" = \"Ouvrir le fichier\";\n"
                                        "\"Save\" = \"Enregistrer\";\n\"Close\" = \"Fermer\";\n"
                                        "\"Window\" = \"Fenêtre\";\n\"open\" = \"ouvrir\";\n\"Ouv\" = \"Ouv\";\n");
        // The file must be written before this call: the tests read the pairs right after
        // construction, without waiting.
        panel.setPath(path);
        // A shown table of some size has laid-out cells, which doubleClickKey() needs to turn a
        // row into a mouse position.
        panel.resize(400, 300);
        panel.show();
        QObject::connect(&text, &QTextEdit::textChanged, &panel,
                         [this] { panel.lookupDictionaryWithText(text.toPlainText()); });
        // The flag true marks a selection the panel is to follow; with false it leaves the filter
        // alone, as unwatchedSelectionChangesNothing() shows.
        QObject::connect(&text, &QTextEdit::selectionChanged, &panel,
                         [this] { panel.lookupDictionaryWithSelection(selectedString(text.textCursor()), true); });
        QObject::connect(&baseWord, &QLineEdit::selectionChanged, &panel,
                         [this] { panel.lookupDictionaryWithSelection(baseWord.selectedText(), true); });
        QObject::connect(&panel, &DictionaryPanel::translationChosen, &panel, [this](const QString &value) {
            editor.setAllTextToUndoManager();
            editor.setString(value);
        });
    }
    // Double-clicks the row whose key is `key`.
    bool doubleClickKey(const QString &key)
    {
        // The match is exact, so "Open" and "open" are different rows. A key that the filter has
        // hidden gives -1, and the caller gets false instead of a click in the wrong place.
        const int row = int(keys(panel.table()).indexOf(key));
        if (row < 0)
            return false;
        const QRect cell = panel.table()->visualRect(panel.table()->model()->index(row, 1));
        QTest::mouseClick(panel.table()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(panel.table()->viewport(), Qt::LeftButton, {}, cell.center());
        return true;
    }

    // The order of these members matters: path is built from dir, and editor from the document of
    // text. Destruction runs backwards, so undoStack goes before the text its commands point to.
    QTemporaryDir dir;
    QString path;
    DictionaryPanel panel;
    QTextEdit text;
    QLineEdit baseWord;
    qm::UndoStack undoStack;
    TextDocumentEditor editor;
};

} // namespace

class DictionaryPanelTest : public QObject {
    Q_OBJECT
private slots:
    void loadsThePairs();
    void missingFileGivesAnEmptyPanel();
    void filterFollowsSelection();
    void filterFollowsTypingThenSelection();
    void unwatchedSelectionChangesNothing();
    void searchField();
    void doubleClickReplacesTextAndUndoRestoresIt();
    void doubleClickDoesNothing_data();
    void doubleClickDoesNothing();
    void completionCandidates();
    void completionPopupReplacesWholeText();
    void completionKeyWithoutCandidatesShowsNothing();
};

void DictionaryPanelTest::loadsThePairs()
{
    PanelFixture f;
    QCOMPARE(keys(f.panel.table()),
             (QStringList{u"Open"_s, u"Open File"_s, u"Save"_s, u"Close"_s, u"Window"_s, u"open"_s, u"Ouv"_s}));
    QCOMPARE(f.panel.table()->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void DictionaryPanelTest::missingFileGivesAnEmptyPanel()
{
    PanelFixture f;
    // No file of this name was written to the folder, so the seven pairs give way to an empty
    // table, and a later lookup still sets the filter.
    f.panel.setPath(f.dir.filePath(u"English-German.strings"_s));
    QCOMPARE(f.panel.table()->model()->rowCount(), 0);
    f.panel.lookupDictionaryWithText(u"Open"_s);
    QTRY_COMPARE(f.panel.controller()->filterText(), u"Open"_s);
    QCOMPARE(f.panel.table()->model()->rowCount(), 0);
}

void DictionaryPanelTest::filterFollowsSelection()
{
    PanelFixture f;
    f.baseWord.setText(u"Open the file"_s);
    f.baseWord.setSelection(0, 4);
    // Case is ignored and a part of the text is enough: "Open" keeps "Open File" and "open" as
    // well.
    QTRY_COMPARE(keys(f.panel.table()), (QStringList{u"Open"_s, u"Open File"_s, u"open"_s}));
    // An insertion point alone removes the filter.
    f.baseWord.setCursorPosition(2);
    QTRY_COMPARE(keys(f.panel.table()).size(), 7);
}

void DictionaryPanelTest::filterFollowsTypingThenSelection()
{
    PanelFixture f;
    QTest::keyClicks(&f.text, u"Ouv"_s);
    // Translations are searched along with keys: "Ouv" keeps "Open" because of "Ouvrir", and
    // "open" because of "ouvrir".
    QTRY_COMPARE(keys(f.panel.table()), (QStringList{u"Open"_s, u"Open File"_s, u"open"_s, u"Ouv"_s}));
    f.text.setPlainText(u"la fenetre"_s);
    QTextCursor cursor = f.text.textCursor();
    // "la " fills positions 0 to 2, so 3 to 10 selects "fenetre", the seven letters that find
    // "Fenêtre".
    cursor.setPosition(3);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    f.text.setTextCursor(cursor);
    // The selection was reported last: it decides, diacritics ignored.
    QTRY_COMPARE(keys(f.panel.table()), QStringList{u"Window"_s});
}

void DictionaryPanelTest::unwatchedSelectionChangesNothing()
{
    PanelFixture f;
    f.panel.lookupDictionaryWithSelection(u"Save"_s, true);
    QTRY_COMPARE(keys(f.panel.table()), QStringList{u"Save"_s});
    // One ignored selection comes before the text lookup and one after it, so neither order may
    // let it through.
    f.panel.lookupDictionaryWithSelection(u"Close"_s, false);
    f.panel.lookupDictionaryWithText(u"Fermer"_s);
    f.panel.lookupDictionaryWithSelection(u"Open"_s, false);
    // The filter text is checked besides the row, because "Close" and "Fermer" would both leave
    // the same single pair.
    QTRY_COMPARE(f.panel.controller()->filterText(), u"Fermer"_s);
    QCOMPARE(keys(f.panel.table()), QStringList{u"Close"_s});
}

void DictionaryPanelTest::searchField()
{
    PanelFixture f;
    QTest::keyClicks(f.panel.searchField(), u"ENREG"_s);
    QTRY_COMPARE(keys(f.panel.table()), QStringList{u"Save"_s});
    // A new load keeps the search field's text as the filter.
    f.panel.setPath(f.path);
    QCOMPARE(keys(f.panel.table()), QStringList{u"Save"_s});
}

void DictionaryPanelTest::doubleClickReplacesTextAndUndoRestoresIt()
{
    PanelFixture f;
    // This insertion goes to the document directly and not through undoStack, so the count of 1
    // further down is the double-click's command alone.
    QTextCursor cursor(f.text.document());
    cursor.insertText(u"Ouv"_s);
    QTRY_COMPARE(keys(f.panel.table()).size(), 4); // filtered by the typed text

    QSignalSpy chosen(&f.panel, &DictionaryPanel::translationChosen);
    QVERIFY(f.doubleClickKey(u"Open File"_s));
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(f.text.toPlainText(), u"Ouvrir le fichier"_s);
    QCOMPARE(f.undoStack.count(), 1);
    f.undoStack.undo();
    QCOMPARE(f.text.toPlainText(), u"Ouv"_s);
    f.undoStack.redo();
    QCOMPARE(f.text.toPlainText(), u"Ouvrir le fichier"_s);
}

void DictionaryPanelTest::doubleClickDoesNothing_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("selectRow");
    QTest::newRow("editor not editable") << false << true;
    QTest::newRow("no row selected") << true << false;
}

void DictionaryPanelTest::doubleClickDoesNothing()
{
    QFETCH(bool, editable);
    QFETCH(bool, selectRow);
    PanelFixture f;
    f.text.setPlainText(u"Fermer"_s);
    f.panel.setTranslationEditable(editable);
    // Row 0 exists whether or not the lookup for "Fermer" has run yet, since that filter still
    // leaves the pair "Close". The row with no selection tests the other reason to do nothing.
    if (selectRow)
        f.panel.table()->selectRow(0);
    QSignalSpy chosen(&f.panel, &DictionaryPanel::translationChosen);
    // The table's double-click action, as it runs with no row under the pointer.
    f.panel.chooseTableRow();
    QCOMPARE(chosen.size(), 0);
    QCOMPARE(f.text.toPlainText(), u"Fermer"_s);
    QVERIFY(!f.undoStack.canUndo());
}

void DictionaryPanelTest::completionCandidates()
{
    PanelFixture f;
    // Candidates come from the translations. "Ouv" is one of them too, but a text equal to the
    // typed one is not offered; for the same reason "Ouvrir le fichier" gets an empty list below.
    QCOMPARE(f.panel.completions(u"Ouv"_s), (QStringList{u"Ouvrir"_s, u"Ouvrir le fichier"_s}));
    QCOMPARE(f.panel.completions(u"Fen"_s), QStringList{u"Fenêtre"_s});
    QCOMPARE(f.panel.completions(u"Ouvrir le fichier"_s), QStringList());
}

void DictionaryPanelTest::completionPopupReplacesWholeText()
{
    PanelFixture f;
    auto *completion =
        new TranslationCompleter(&f.text, [&f](const QString &text) { return f.panel.completions(text); });
    f.text.show();
    QTest::keyClicks(&f.text, u"Ouv"_s);
    QTest::keyClick(&f.text, Qt::Key_F5);
    QAbstractItemView *popup = completion->completer()->popup();
    QVERIFY(popup->isVisible());
    QTest::keyClick(popup, Qt::Key_Escape);
    QVERIFY(!popup->isVisible());
    QCOMPARE(f.text.toPlainText(), u"Ouv"_s);

    QTest::keyClick(&f.text, Qt::Key_F5);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->model()->rowCount(), 2);
    QCOMPARE(popup->model()->index(1, 0).data().toString(), u"Ouvrir le fichier"_s);
    // Pressing Down twice reaches row 1, the longer of the two candidates.
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    QCOMPARE(f.text.toPlainText(), u"Ouvrir le fichier"_s);
    QVERIFY(!popup->isVisible());
    // This is the text widget's own undo, not undoStack: the completion is a single step there,
    // separate from the typing before it.
    f.text.undo();
    QCOMPARE(f.text.toPlainText(), u"Ouv"_s);
}

void DictionaryPanelTest::completionKeyWithoutCandidatesShowsNothing()
{
    PanelFixture f;
    auto *completion =
        new TranslationCompleter(&f.text, [&f](const QString &text) { return f.panel.completions(text); });
    f.text.show();
    QTest::keyClicks(&f.text, u"Zzz"_s);
    // With no candidate, complete() returns false and opens nothing, so the Escape that follows
    // goes to the editor and must leave its text alone.
    QVERIFY(!completion->complete());
    QTest::keyClick(&f.text, Qt::Key_Escape);
    QVERIFY(!completion->completer()->popup()->isVisible());
    QCOMPARE(f.text.toPlainText(), u"Zzz"_s);
}

// The class with Q_OBJECT is declared in a .cpp file, so its moc output is included below, after
// the class is complete.
QM_TEST(DictionaryPanelTest)
#include "tst_dictionarypanel.moc"
