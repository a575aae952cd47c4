/*
 * Old-style property lists and strings files are given to the text reader as string literals, and
 * the resulting value or the place of the failure is compared. Table-driven tests pair each text
 * with a value, or with the line and column at which reading must stop. Two further tests generate
 * strings and comments of many lengths, to reach each alignment of a scan that takes several units
 * at once. The rest cover repeated keys, a large file, nesting depth and the stricter mode that
 * wants the whole text consumed. Literals pass through the C++ compiler first, so a doubled
 * backslash here is a single one for the reader.
 */
#include "formats/plisttextreader.h"
#include "formats/propertylist.h"
#include "formats/stringsutf8reader.h"
#include "tests/formats/plisttestsupport.h"
#include "tests/testsupport.h"

#include <QTest>

using namespace Qt::StringLiterals;
using qm::PlistDictionary;
using qm::PlistValue;

namespace {

// Pairs go in one by one, so their order becomes the dictionary's order and a repeated key keeps
// its last value.
PlistValue map(std::initializer_list<std::pair<QString, PlistValue>> pairs)
{
    PlistDictionary dictionary;
    for (const auto &[key, value] : pairs)
        dictionary.insert(key, value);
    return PlistValue(dictionary);
}

} // namespace

// The old-style text form and strings files, case by case as the platform reads them.
class PlistTextReaderTest : public QObject {
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void fails_data();
    void fails();
    void readingToTheEnd_data();
    void readingToTheEnd();
    void repeatedKeyKeepsFirstPositionAndLastValue();
    void quotedStringsOfEveryLength();
    void blockCommentsOfEveryLength();
    void largeStringsFile();
    void deepNestingIsRefused();
};

void PlistTextReaderTest::reads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<PlistValue>("expected");
    auto one = [](const QString &value) { return map({{u"k"_s, PlistValue(value)}}); };
    QTest::newRow("single-letter escapes") << u"\"k\" = \"\\a\\b\\f\\n\\r\\t\\v\";"_s << one(u"\a\b\f\n\r\t\v"_s);
    QTest::newRow("quote escapes") << u"\"k\" = \"\\\"\\'\\\\\";"_s << one(u"\"'\\"_s);
    QTest::newRow("backslash before a line break") << u"\"k\" = \"a\\\nb\";"_s << one(u"a\nb"_s);
    // The digits name one UTF-16 unit in hexadecimal, here U+279C.
    QTest::newRow("\\U with four digits") << u"\"k\" = \"A \\U279C B\";"_s << one(u"A ➜ B"_s);
    QTest::newRow("\\U takes as many digits as come") << u"\"k\" = \"\\U41\";"_s << one(u"A"_s);
    // With no digit to read, the escape still yields a unit, U+0000, and the x after it is
    // ordinary text.
    QTest::newRow("\\U without digits") << u"\"k\" = \"\\Ux\";"_s << one(QString(QChar(0)) + u'x');
    // Each escape gives one unit, and the two halves side by side form a single character.
    QTest::newRow("\\U surrogate pair") << u"\"k\" = \"\\UD83D\\UDE00\";"_s << one(u"😀"_s);
    QTest::newRow("lower-case u is no escape") << u"\"k\" = \"\\u00e9\";"_s << one(u"u00e9"_s);
    // Octal 351 and 251 are 233 and 169. The NeXTSTEP table makes them Ø and ’, where Latin-1
    // would give é and ©.
    QTest::newRow("octal through NeXTSTEP") << u"\"k\" = \"\\351\\251\";"_s << one(u"Ø’"_s);
    // Only 003 belongs to the escape, so the result is U+0003 followed by the digit 4.
    QTest::newRow("octal stops after three digits") << u"\"k\" = \"\\0034\";"_s << one(u"\u00034"_s);
    QTest::newRow("octal stops at a non-octal digit") << u"\"k\" = \"\\05\";"_s << one(u"\u0005"_s);
    // Octal 376 is 254, which that table leaves unassigned, and the result is U+0000 rather than a
    // failure.
    QTest::newRow("octal 376 has no character") << u"\"k\" = \"\\376\";"_s << one(QString(QChar(0)));
    QTest::newRow("unknown escape drops the backslash") << u"\"k\" = \"\\q\\%\";"_s << one(u"q%"_s);
    QTest::newRow("both comment kinds") << u"/* a */ // b\n\"k\" /* c */ = // d\n \"v\" /* e */ ;"_s << one(u"v"_s);
    // A key with no equals sign stands for itself as its value.
    QTest::newRow("shorthand") << u"\"OK\";"_s << map({{u"OK"_s, PlistValue(u"OK"_s)}});
    QTest::newRow("shorthand inside braces") << u"{ \"OK\"; }"_s << map({{u"OK"_s, PlistValue(u"OK"_s)}});
    QTest::newRow("unquoted strings") << u"CFBundleName = Growl.app/$x:-_1;"_s
                                      << map({{u"CFBundleName"_s, PlistValue(u"Growl.app/$x:-_1"_s)}});
    QTest::newRow("single quotes") << u"'k' = 'say \"hi\"';"_s << one(u"say \"hi\""_s);
    QTest::newRow("raw line breaks kept, CR too") << u"\"k\" = \"a\r\nb\";"_s << one(u"a\r\nb"_s);
    // Text without any content reads as an empty dictionary, not as an error.
    QTest::newRow("only comments") << u"/* nothing */\n// here\n"_s << PlistValue(PlistDictionary());
    // Without a semicolon or an equals sign the string is the whole value; the shorthand row above
    // differs by its semicolon alone.
    QTest::newRow("a lone string") << u"\"hello\""_s << PlistValue(u"hello"_s);
    // In the default mode the pairs before the stray brace are the result and the rest is dropped.
    // The same text is refused when reading to the end.
    QTest::newRow("junk that cannot start a key ends the map") << u"\"k\" = \"v\"; } \"c\" = \"d\";"_s << one(u"v"_s);
    QTest::newRow("no-break space after an entry ends the map") << u"\"k\" = \"v\";\u00A0\"c\" = \"d\";"_s << one(u"v"_s);
    // White space may stand between pairs of digits, though not within one, as a failing row
    // further down shows.
    QTest::newRow("data") << u"{k = <0aFF 10>;}"_s << map({{u"k"_s, PlistValue(QByteArray("\x0a\xff\x10", 3))}});
    // A comma after the last element is accepted and adds no empty element.
    QTest::newRow("nested list and map") << u"(a, (b), {c = d;},)"_s
                                         << PlistValue(qm::PlistArray{PlistValue(u"a"_s), PlistValue(qm::PlistArray{PlistValue(u"b"_s)}),
                                                                      map({{u"c"_s, PlistValue(u"d"_s)}})});
    QTest::newRow("numbers are strings") << u"{n = 12; b = YES;}"_s
                                         << map({{u"n"_s, PlistValue(u"12"_s)}, {u"b"_s, PlistValue(u"YES"_s)}});
}

void PlistTextReaderTest::reads()
{
    QFETCH(QString, text);
    QFETCH(PlistValue, expected);
    const qm::Result<PlistValue> value = qm::readTextPropertyList(text);
    // The failure is asked for its description only when there is one.
    QVERIFY2(value.ok(), qPrintable(value.ok() ? QString() : value.failure().describe()));
    const QString difference = plisttest::difference(*value, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Lines and columns count from 1. A missing token is reported where it was expected, an unclosed
// string or bracket where it was opened.
void PlistTextReaderTest::fails_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    // The text is nine units long, so column 10 is the place just past its end.
    QTest::newRow("missing semicolon at the end") << u"\"a\" = \"b\""_s << 1 << 10;
    // The gap is noticed at the next token, which is why the third line is named and not the
    // second.
    QTest::newRow("missing semicolon, second line") << u"\"a\" = \"b\";\n\"c\" = \"d\"\n\"e\" = \"f\";"_s << 3 << 1;
    // CR LF counts as one line break. On the second line the value's opening quote is the seventh
    // unit.
    QTest::newRow("unterminated string, reported where it starts") << u"\"a\" = \"b\";\r\n\"c\" = \"d;\n"_s << 2 << 7;
    QTest::newRow("CR alone ends a line") << u"\"a\" = \"b\";\r\"c\" = ;"_s << 2 << 7;
    QTest::newRow("plus in an unquoted key") << u"a+b = c;"_s << 1 << 2;
    QTest::newRow("junk after a braced map") << u"{a = b;} c = d;"_s << 1 << 10;
    QTest::newRow("last entry in braces without semicolon") << u"{a = b}"_s << 1 << 7;
    QTest::newRow("missing closing brace") << u"{a = b;"_s << 1 << 1;
    // Column 10 is the closing bracket, found where the second digit of the pair was due.
    QTest::newRow("odd data digits") << u"{k = <0a1>;}"_s << 1 << 10;
    QTest::newRow("white space inside a data pair") << u"{k = <0 a>;}"_s << 1 << 8;
    QTest::newRow("comment inside data") << u"{k = <0a /* x */>;}"_s << 1 << 10;
    // The backslash is reported, at column 8, and not the quote that opened the string at column
    // 7.
    QTest::newRow("backslash at the end of the file") << u"\"k\" = \"\\"_s << 1 << 8;
    QTest::newRow("doubled byte-order mark") << u"\uFEFF\"k\" = \"v\";"_s << 1 << 1;
    QTest::newRow("no-break space inside an entry") << u"\"k\"\u00A0= \"v\";"_s << 1 << 4;
    QTest::newRow("typed GNUstep data") << u"{k = <*I12>;}"_s << 1 << 7;
    QTest::newRow("missing closing parenthesis") << u"(a, b"_s << 1 << 1;
    // A file cut short inside a comment: the pairs that followed are gone, so the read is no success.
    QTest::newRow("unclosed comment after a pair") << u"\"k\" = \"v\";\n/* open"_s << 2 << 1;
    QTest::newRow("unclosed comment alone") << u"  /* open"_s << 1 << 3;
    // Here the comment opens straight after an empty string, at the third unit, and the quote
    // inside it closes nothing.
    QTest::newRow("unclosed comment after a string") << u"\"\"/*\""_s << 1 << 3;
}

void PlistTextReaderTest::fails()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, column);
    const qm::Result<PlistValue> value = qm::readTextPropertyList(text);
    QVERIFY(!value.ok());
    QCOMPARE(value.failure().kind, qm::Failure::Kind::Malformed);
    QCOMPARE(value.failure().line, line);
    QCOMPARE(value.failure().column, column);
}

void PlistTextReaderTest::readingToTheEnd_data()
{
    QTest::addColumn<QString>("text");
    // Columns count from 1, which leaves 0 free to mean success.
    QTest::addColumn<int>("column"); // 0 when the whole text reads
    QTest::newRow("pairs and comments") << u"\"k\" = \"v\"; /* c */ \"c\" = \"d\"; // e"_s << 0;
    QTest::newRow("a braced map") << u"{ k = v; }"_s << 0;
    // The semicolon is unit 10 and the space unit 11, so the brace is met at column 12.
    QTest::newRow("junk after the pairs") << u"\"k\" = \"v\"; } \"c\" = \"d\";"_s << 12;
    QTest::newRow("a conflict marker") << u"\"k\" = \"v\";<<<<<<< mine"_s << 11;
    QTest::newRow("no-break space after a pair") << u"\"k\" = \"v\";\u00A0\"c\" = \"d\";"_s << 11;
}

void PlistTextReaderTest::readingToTheEnd()
{
    QFETCH(QString, text);
    QFETCH(int, column);
    const qm::Result<PlistValue> whole = qm::readTextPropertyList(text, qm::StringsFileEnd::AtEndOfText);
    // One comparison covers both outcomes: reading must succeed exactly when no column is given.
    QCOMPARE(whole.ok(), column == 0);
    if (column != 0) {
        QCOMPARE(whole.failure().column, column);
        // The platform's way still reads the pairs before the stop.
        QVERIFY(qm::readTextPropertyList(text).ok());
        // And the shortcut for UTF-8 leaves such a text to the general way.
        QVERIFY(!qm::readStringsFileUtf8(text.toUtf8(), qm::StringsFileEnd::AtEndOfText));
    }
}

void PlistTextReaderTest::repeatedKeyKeepsFirstPositionAndLastValue()
{
    const qm::Result<PlistValue> value = qm::readTextPropertyList(u"\"Title\" = \"A\";\n\"x\" = \"y\";\n\"Title\" = \"B\";"_s);
    QVERIFY(value.ok());
    QCOMPARE(value->dictionary().keys(), QStringList({u"Title"_s, u"x"_s}));
    QCOMPARE(value->dictionary().string(u"Title"_s), u"B"_s);
}

void PlistTextReaderTest::quotedStringsOfEveryLength()
{
    // Strings are scanned eight units at a time: an escape or the closing quote at every offset.
    for (int length = 0; length < 40; ++length) {
        // The value -1 stands for a string with no escape, so the closing quote alone is tried at
        // each length.
        for (int at = -1; at < length; ++at) {
            QString source = QString(length, u'x');
            QString expected = source;
            if (at >= 0) {
                // The source gains a backslash and a quote, the expected text just the quote:
                // length 3 with the escape at 1 turns x\"xx into x"xx.
                source.insert(at, u"\\\""_s);
                expected.insert(at, u'"');
            }
            const qm::Result<PlistValue> value = qm::readTextPropertyList(u"k = \""_s + source + u"\";"_s);
            QVERIFY2(value.ok(), qPrintable(source));
            QCOMPARE(value->dictionary().string(u"k"_s), expected);
        }
    }
    // The escaped quote must not close the string. The failure then points at column 5, the
    // opening quote, however far the scan went.
    const qm::Result<PlistValue> unterminated = qm::readTextPropertyList(u"k = \"0123456789\\\"abcdef;"_s);
    QVERIFY(!unterminated.ok());
    QCOMPARE(unterminated.failure().column, 5);
}

void PlistTextReaderTest::blockCommentsOfEveryLength()
{
    for (int stars = 1; stars < 20; ++stars) {
        for (int text = 0; text < 20; text += 3) {
            const QString comment = u"/*"_s + QString(text, u'c') + QString(stars, u'*') + u"/"_s;
            // The comment stands both at the very start and at the very end of the text.
            const qm::Result<PlistValue> value = qm::readTextPropertyList(comment + u"\n\"a\" = \"b\";"_s + comment);
            QVERIFY2(value.ok(), qPrintable(comment));
            QCOMPARE(value->dictionary().string(u"a"_s), u"b"_s);
        }
    }
    // "*" alone at the end closes nothing: the comment is left open, and the file cut short.
    const qm::Result<PlistValue> open = qm::readTextPropertyList(u"\"a\" = \"b\"; /* \"c\" = \"d\"; *"_s);
    QVERIFY(!open.ok());
    QCOMPARE(open.failure().column, 12);
}

void PlistTextReaderTest::largeStringsFile()
{
    // Past the size where the map's index is probed ahead, with repeated keys and escapes.
    QString text;
    // Keys repeat after 15000 items, so k0 to k4999 occur twice. The first arg fills both places
    // marked %1, the second fills the key number.
    for (int i = 0; i < 20000; ++i)
        text += u"/* item %1 */\n\"k%2\" = \"v\\t%1\";\n"_s.arg(i).arg(i % 15000);
    const qm::Result<PlistValue> value = qm::readTextPropertyList(text);
    QVERIFY(value.ok());
    const PlistDictionary &dictionary = value->dictionary();
    // Repeated keys add no entries. k0 holds the value from item 15000 and k4999 that from item
    // 19999, while k5000 occurs once and keeps its own.
    QCOMPARE(dictionary.size(), 15000);
    QCOMPARE(dictionary.at(14999).first, u"k14999"_s);
    QCOMPARE(dictionary.string(u"k0"_s), u"v\t15000"_s);
    QCOMPARE(dictionary.string(u"k4999"_s), u"v\t19999"_s);
    QCOMPARE(dictionary.string(u"k5000"_s), u"v\t5000"_s);
}

void PlistTextReaderTest::deepNestingIsRefused()
{
    const QString deep = QString(100000, u'(');
    const qm::Result<PlistValue> value = qm::readTextPropertyList(deep);
    QVERIFY(!value.ok());
    // The parentheses are never closed either, so this kind, and not Malformed, shows that the
    // depth limit stopped the reader before the text ran out.
    QCOMPARE(value.failure().kind, qm::Failure::Kind::LimitExceeded);
    // A depth of 512 has to remain readable. These two checks leave the exact limit open between
    // 512 and 100000.
    QVERIFY(qm::readTextPropertyList(QString(512, u'(') + QString(512, u')')).ok());
}

QM_TEST(PlistTextReaderTest)
#include "tst_plisttextreader.moc"
