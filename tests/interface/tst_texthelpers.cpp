/*
 * Checks the helpers that read a selection out of a rich text and put a dictionary translation
 * into one. TextDocumentEditor stands between a document and its owner: after
 * setAllTextToUndoManager the next setString goes to the owner's callback, while others go
 * straight into the document. The DictController tests load a small strings file, select a row and
 * choose it, which is expected to take the announced way or, when something is missing, to do
 * nothing.
 */
#include "tests/testsupport.h"

#include "dictionary/dictcontroller.h"
#include "interface/texthelpers.h"
#include "platform/files.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

// A two-paragraph text with a bold word and a coloured one.
void fillRichText(QTextDocument &document)
{
    // Cursor positions used by the tests: "Ouvrir" is 0 to 6, "le" 7 to 9, the paragraph break
    // takes one position, and "fichier" is 10 to 17. Changing this text shifts the numbers in
    // selectedString_data.
    QTextCursor cursor(&document);
    cursor.insertText(u"Ouvrir "_s);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(u"le"_s, bold);
    cursor.insertBlock();
    QTextCharFormat red;
    red.setForeground(Qt::red);
    cursor.insertText(u"fichier"_s, red);
}

} // namespace

class TextHelpersTest : public QObject {
    Q_OBJECT
private slots:
    void selectedString_data();
    void selectedString();
    void selectedStringOfANullCursor();
    void anAnnouncedReplacementGoesToTheOwner();
    void announcingChangesNothing();
    void chooseTableRowWithUndo();
    void chooseTableRowDoesNothing_data();
    void chooseTableRowDoesNothing();
};

void TextHelpersTest::selectedString_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("selected");
    QTest::newRow("insertion point") << 3 << 3 << QString();
    QTest::newRow("a word") << 0 << 6 << u"Ouvrir"_s;
    // Qt's own selectedText separates paragraphs with U+2029; the helper is expected to give a
    // line feed. Positions 7 to 13 are six characters, the break included.
    QTest::newRow("across paragraphs") << 7 << 13 << u"le\nfic"_s;
    QTest::newRow("everything") << 0 << 17 << u"Ouvrir le\nfichier"_s;
    QTest::newRow("backwards") << 6 << 0 << u"Ouvrir"_s;
}

void TextHelpersTest::selectedString()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QTextDocument document;
    fillRichText(document);
    QTextCursor cursor(&document);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    // QTEST fetches the "selected" column itself, so it has no QFETCH above.
    QTEST(qm::selectedString(cursor), "selected");
}

void TextHelpersTest::selectedStringOfANullCursor()
{
    QCOMPARE(qm::selectedString(QTextCursor()), QString());
}

// A whole text put in after the announcement goes to the owner's replacement, once; the rest is
// set as typed.
void TextHelpersTest::anAnnouncedReplacementGoesToTheOwner()
{
    // The announcement holds for one setString. "Ouvrir" goes to the callback and leaves the
    // document as it was; "Fermer" comes without an announcement, so it lands in the document and
    // the callback's list doesn't grow.
    QTextDocument document;
    fillRichText(document);
    QStringList replaced;
    qm::TextDocumentEditor editor(&document, [&](const QString &text) { replaced.append(text); });
    editor.setAllTextToUndoManager();
    editor.setString(u"Ouvrir"_s);
    QCOMPARE(replaced, QStringList{u"Ouvrir"_s});
    QCOMPARE(document.toPlainText(), u"Ouvrir le\nfichier"_s); // the owner shows it, not the editor
    editor.setString(u"Fermer"_s);
    QCOMPARE(replaced, QStringList{u"Ouvrir"_s});
    QCOMPARE(document.toPlainText(), u"Fermer"_s);
}

void TextHelpersTest::announcingChangesNothing()
{
    QTextDocument document;
    fillRichText(document);
    // Compared as HTML, because plain text would miss a change to the bold or red format.
    const QString before = document.toHtml();
    QStringList replaced;
    qm::TextDocumentEditor editor(&document, [&](const QString &text) { replaced.append(text); });
    editor.setAllTextToUndoManager();
    QCOMPARE(document.toHtml(), before);
    QVERIFY(replaced.isEmpty());
}

// The lookup in lower case finds "Open", and row 0 is that match, not the first pair in the file,
// so the owner gets "Ouvrir". That the callback is reached at all shows that the panel announces
// the replacement before setting the text.
void TextHelpersTest::chooseTableRowWithUndo()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"English-French.strings"_s);
    QVERIFY(qm::writeFileAtomically(path, "\"Close\" = \"Fermer\";\n\"Open\" = \"Ouvrir\";\n").ok());
    qm::DictController panel;
    panel.setPath(path);
    panel.lookup(u"open"_s);
    panel.setSelectedRows({0});

    QTextDocument document;
    fillRichText(document);
    QStringList replaced;
    qm::TextDocumentEditor editor(&document, [&](const QString &text) { replaced.append(text); });
    panel.chooseTableRow(&editor);
    QCOMPARE(replaced, QStringList{u"Ouvrir"_s});
}

// Each case has one reason to do nothing. The file holds two pairs, so row 7 is out of range and
// must be ignored, not read.
void TextHelpersTest::chooseTableRowDoesNothing_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QList<int>>("selection");
    QTest::newRow("no row selected") << true << QList<int>{};
    QTest::newRow("editor not editable") << false << QList<int>{1};
    QTest::newRow("selection past the shown rows") << true << QList<int>{7};
}

void TextHelpersTest::chooseTableRowDoesNothing()
{
    QFETCH(bool, editable);
    QFETCH(QList<int>, selection);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"English-French.strings"_s);
    QVERIFY(qm::writeFileAtomically(path, "\"Close\" = \"Fermer\";\n\"Open\" = \"Ouvrir\";\n").ok());
    qm::DictController panel;
    panel.setPath(path);
    panel.setSelectedRows(selection);
    QTextDocument document;
    document.setPlainText(u"Ouv"_s);
    QStringList replaced;
    qm::TextDocumentEditor editor(&document, [&](const QString &text) { replaced.append(text); });
    editor.setEditable(editable);
    panel.chooseTableRow(&editor);
    // Both ways out are checked, since a choice could change the document directly or go to the
    // owner.
    QCOMPARE(document.toPlainText(), u"Ouv"_s);
    QVERIFY(replaced.isEmpty());
}

QM_TEST(TextHelpersTest)
#include "tst_texthelpers.moc"
