/*
 * Checks the cutting, replacing and escaping functions of qm against tables of input and expected
 * output. A data slot fills a table, then the test slot that shares its name runs once per row,
 * fetches the columns by name and compares the result of the call. Cuts are compared as Word,
 * where a default-built Word() stands for no result, while replacing and escaping compare plain
 * QString values. No state passes from one row or slot to another, so a row can be added or moved
 * on its own.
 */
#include "engine/textoperations.h"
#include "tests/testsupport.h"

#include <QTest>

using namespace Qt::StringLiterals;
using qm::Word;

// The data tables store Word columns through Qt's meta-type system and QFETCH reads them back by
// type. The macro has to stay outside any namespace.
Q_DECLARE_METATYPE(qm::Word)

class TextOperationsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with its table by the _data suffix alone, so rename both together.
    void substringFromTo_data();
    void substringFromTo();
    void substringFromToInRange_data();
    void substringFromToInRange();
    void substringFromAndTo_data();
    void substringFromAndTo();
    void replacing_data();
    void replacing();
    void replaceReturnCode_data();
    void replaceReturnCode();
    void escapeForStringsFile_data();
    void escapeForStringsFile();
    void escapingIsIdempotent_data();
    void escapingIsIdempotent();
};

void TextOperationsTest::substringFromTo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<Word>("expected");
    QTest::newRow("value") << u"\"Title\" = \"Open\";"_s << u" = \""_s << u"\";"_s << Word(u"Open"_s);
    // Both delimiters are found here, yet nothing lies between them, and an empty cut gives the
    // same Word() as a missing delimiter.
    QTest::newRow("empty cut is none") << u"\"Title\" = \"\";"_s << u" = \""_s << u"\";"_s << Word();
    QTest::newRow("from missing") << u"abc"_s << u"x"_s << u"c"_s << Word();
    QTest::newRow("to missing") << u"abc"_s << u"a"_s << u"x"_s << Word();
    // The search for the end starts behind the first delimiter, so the single c can't serve as
    // both.
    QTest::newRow("from at the end") << u"abc"_s << u"c"_s << u"c"_s << Word();
    // The b at index 0 comes before the a and is passed over; the cut runs from index 3 up to the
    // b at index 6.
    QTest::newRow("to searched after from") << u"b a x b"_s << u"a"_s << u"b"_s << Word(u" x "_s);
    QTest::newRow("letter case ignored") << u"/* x; objectid = \"12\"; */"_s << u"; ObjectID = \""_s
                                         << u"\"; */"_s << Word(u"12"_s);
    // Case is ignored only for finding delimiters: z matches Z, and the cut keeps its own
    // capitals, XY.
    QTest::newRow("letter case of to ignored") << u"aXYZb"_s << u"a"_s << u"z"_s << Word(u"XY"_s);
    QTest::newRow("empty delimiter counts as missing") << u"abc"_s << QString() << u"c"_s << Word();
    QTest::newRow("first occurrences") << u"[a][b]"_s << u"["_s << u"]"_s << Word(u"a"_s);
}

void TextOperationsTest::substringFromTo()
{
    QFETCH(QString, text);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(Word, expected);
    QCOMPARE(qm::substringFromTo(text, from, to), expected);
}

void TextOperationsTest::substringFromToInRange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<Word>("expected");
    // The text holds " = \"" twice; the range decides which one starts the cut.
    const QString text = u"\"a\" = \"x\";\n\"b\" = \"y\";"_s;
    QTest::newRow("whole text") << text << qsizetype(0) << text.size() << Word(u"x"_s);
    // The first line has 10 characters and its line feed sits at index 10, so the second line
    // starts at 11. The qsizetype casts match the column type, which Qt Test checks for each
    // value.
    QTest::newRow("second line") << text << qsizetype(11) << text.size() - 11 << Word(u"y"_s);
    // The range covers indexes 11 to 18. The opening delimiter at 14 to 17 fits inside, while the
    // closing one starts at 19 and is still accepted.
    QTest::newRow("to found beyond the range") << text << qsizetype(11) << qsizetype(8) << Word(u"y"_s);
    // The range ends after index 15, in the middle of the opening delimiter at 14 to 17, so that
    // delimiter doesn't count as found.
    QTest::newRow("from must lie inside the range") << text << qsizetype(11) << qsizetype(5) << Word();
    // 11 + 21 runs past the 21 characters of the text. The expected result is none, not a range
    // shortened to fit, although the delimiters are there.
    QTest::newRow("range past the end") << text << qsizetype(11) << text.size() << Word();
    QTest::newRow("empty range") << text << text.size() << qsizetype(0) << Word();
}

void TextOperationsTest::substringFromToInRange()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, length);
    QFETCH(Word, expected);
    QCOMPARE(qm::substringFromToInRange(text, u" = \"", u"\";", start, length), expected);
}

void TextOperationsTest::substringFromAndTo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<Word>("from");
    QTest::addColumn<Word>("to");
    QTest::newRow("middle") << u"key = value"_s << u" = "_s << Word(u"value"_s) << Word(u"key"_s);
    // One table serves both functions. A delimiter at an edge leaves one side empty, and that side
    // is expected as Word() while the other keeps its text.
    QTest::newRow("at the start") << u"\nrest"_s << u"\n"_s << Word(u"rest"_s) << Word();
    QTest::newRow("at the end") << u"line\n"_s << u"\n"_s << Word() << Word(u"line"_s);
    QTest::newRow("missing") << u"line"_s << u"\n"_s << Word() << Word();
    // Both sides split at the X at index 1, so the later x stays in the second part.
    QTest::newRow("first occurrence, any case") << u"aXbxc"_s << u"x"_s << Word(u"bxc"_s) << Word(u"a"_s);
}

void TextOperationsTest::substringFromAndTo()
{
    QFETCH(QString, text);
    QFETCH(QString, delimiter);
    QFETCH(Word, from);
    QFETCH(Word, to);
    QCOMPARE(qm::substringFrom(text, delimiter), from);
    QCOMPARE(qm::substringTo(text, delimiter), to);
}

void TextOperationsTest::replacing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("expected");
    QTest::newRow("every occurrence") << u"a-b-c"_s << u"-"_s << u"+"_s << u"a+b+c"_s;
    // The match at index 0 uses up two characters and the remaining single a can't match, giving
    // ba rather than ab.
    QTest::newRow("no overlap, left to right") << u"aaa"_s << u"aa"_s << u"b"_s << u"ba"_s;
    // Unlike the cuts above, replacing respects letter case.
    QTest::newRow("exact letter case") << u"aA"_s << u"a"_s << u"b"_s << u"bA"_s;
    QTest::newRow("empty from gives the text") << u"abc"_s << QString() << u"x"_s << u"abc"_s;
    QTest::newRow("removal") << u"a--b"_s << u"-"_s << QString() << u"ab"_s;
}

void TextOperationsTest::replacing()
{
    QFETCH(QString, text);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, expected);
    QCOMPARE(qm::replaceStringFromTo(text, from, to), expected);
    // Removal must equal replacing with an empty string, so rows with an empty target check
    // removeString against the same expected text.
    if (to.isEmpty())
        QCOMPARE(qm::removeString(text, from), expected);
}

void TextOperationsTest::replaceReturnCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("windows") << u"a\r\nb\r\n"_s << u"a\nb\n"_s;
    QTest::newRow("classic mac") << u"a\rb\r"_s << u"a\nb\n"_s;
    // The lone carriage return gives one line feed and the pair after it gives one more. Treating
    // the pair as two separate breaks would yield three before b.
    QTest::newRow("mixed") << u"a\r\r\nb\n"_s << u"a\n\nb\n"_s;
    QTest::newRow("unix unchanged") << u"a\nb"_s << u"a\nb"_s;
}

void TextOperationsTest::replaceReturnCode()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(qm::replaceReturnCode(text), expected);
}

void TextOperationsTest::escapeForStringsFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << u"Open"_s << u"Open"_s;
    QTest::newRow("quote") << u"say \"hi\""_s << u"say \\\"hi\\\""_s;
    // The input already has a backslash before each quote; adding another would change the text on
    // each pass.
    QTest::newRow("escaped quote stays escaped once") << u"say \\\"hi\\\""_s << u"say \\\"hi\\\""_s;
    QTest::newRow("doubled backslash halved") << u"a\\\\b"_s << u"a\\b"_s;
    QTest::newRow("backslash before semicolon dropped") << u"a\\;b"_s << u"a;b"_s;
    QTest::newRow("semicolon not escaped") << u"a;b"_s << u"a;b"_s;
    QTest::newRow("line feed") << u"one\ntwo"_s << u"one\\ntwo"_s;
    QTest::newRow("escaped line feed kept") << u"one\\ntwo"_s << u"one\\ntwo"_s;
    // The input holds a backslash followed by a real line feed. Together they become one backslash
    // and an n, not two backslashes and an n.
    QTest::newRow("backslash before a line feed") << u"one\\\ntwo"_s << u"one\\ntwo"_s;
    // Here the input holds two backslashes and the letter n, with no real line feed; halving the
    // backslashes leads to the same output as the row above.
    QTest::newRow("backslash, backslash, n") << u"one\\\\ntwo"_s << u"one\\ntwo"_s;
    QTest::newRow("quote and semicolon") << u"\";"_s << u"\\\";"_s;
}

void TextOperationsTest::escapeForStringsFile()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(qm::escapeForStringsFile(text), expected);
}

void TextOperationsTest::escapingIsIdempotent_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("quotes") << u"\"a\" \\\"b\\\""_s;
    QTest::newRow("line feeds") << u"a\nb\\nc"_s;
    QTest::newRow("backslash before line feed") << u"a\\\nb"_s;
    QTest::newRow("backslash, backslash, n") << u"a\\\\nb"_s;
    // The first pass escapes the quote and drops the backslash before the last semicolon; the
    // second pass must then find nothing to change.
    QTest::newRow("quote, semicolon") << u"x\";y\\;"_s;
}

void TextOperationsTest::escapingIsIdempotent()
{
    QFETCH(QString, text);
    const QString once = qm::escapeForStringsFile(text);
    QCOMPARE(qm::escapeForStringsFile(once), once);
    // A function that returned its input untouched would pass the comparison above. This check
    // rules that out for the rows holding a real line feed.
    QVERIFY(!once.contains(u'\n'));
}

QM_TEST(TextOperationsTest)
#include "tst_textoperations.moc"
