/*
 * Feeds strings files, hand-written, from the corpus and generated, to a fast reader that works on
 * UTF-8 bytes and to the general decode-then-parse reader, and fails on differences. The tests go
 * through disagreement, which runs both readers and the public entry point on the same bytes,
 * returns a description of the first mismatch and reports through its out parameter whether the
 * fast reader answered. The table and corpus tests then check that flag too, so a fast reader that
 * quietly leaves more files to the general one is noticed. The generated texts are checked for
 * agreement alone.
 */
#include "platform/files.h"
#include "formats/propertylist.h"
#include "formats/stringsutf8reader.h"
#include "tests/formats/plisttestsupport.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QStringDecoder>
#include <QTest>

using namespace Qt::StringLiterals;
using qm::PlistDictionary;
using qm::PlistValue;

namespace {

// Empty when the shortcut and the general way agree on bytes, else how they differ; the reader as
// callers see it must give what the general way gives, failures included, and the shortcut's check
// alone must answer as its reading does.
QString disagreement(const QByteArray &bytes, bool &taken)
{
    const std::optional<PlistDictionary> shortcut = qm::readStringsFileUtf8(bytes);
    const qm::Result<PlistValue> general = qm::readDecodedPropertyList(bytes);
    // Set before the first return, so the caller learns the outcome even when a mismatch is
    // reported.
    taken = shortcut.has_value();
    if (qm::stringsFileUtf8Reads(bytes) != taken)
        return u"checking alone and reading disagree on whether the shortcut reads it"_s;
    // An answer from the shortcut obliges the general way to succeed with an equal value. An empty
    // optional is no failure, it only leaves the file to the general way, so nothing is compared
    // here then.
    if (shortcut) {
        if (!general)
            return u"the shortcut reads what fails: "_s + general.failure().describe();
        const QString difference = plisttest::difference(PlistValue(*shortcut), *general);
        if (!difference.isEmpty())
            return u"the shortcut differs at "_s + difference;
    }
    // readPropertyList is what callers use, so it is compared whether or not the shortcut
    // answered. This catches a wrong hand-over between the two ways, which the comparison above
    // cannot see.
    const qm::Result<PlistValue> read = qm::readPropertyList(bytes);
    if (read.ok() != general.ok())
        return u"the reader and the general way disagree on success"_s;
    if (general.ok())
        return plisttest::difference(*read, *general);
    const qm::Failure &a = read.failure();
    const qm::Failure &b = general.failure();
    // Line and column count as well as the reason: a file that is refused must point the user to
    // the same place whichever way was tried first.
    if (a.kind != b.kind || a.text != b.text || a.line != b.line || a.column != b.column)
        return u"failures differ: "_s + a.describe() + u" / "_s + b.describe();
    return {};
}

} // namespace

// The shortcut that reads UTF-8 strings files from their bytes, against the general way (decode the
// file, then parse the text): the same value in the same order wherever it answers, and the general
// way's value or reason wherever it leaves a file to it.
class StringsUtf8ReaderTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the _data slot once to fill the table, then the slot of the same name once for
    // each row.
    void agreesWithGeneralReader_data();
    void agreesWithGeneralReader();
    void corpusAgrees_data();
    void corpusAgrees();
    void escapesAcrossLongTexts();
};

void StringsUtf8ReaderTest::agreesWithGeneralReader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("taken"); // whether the shortcut reads it rather than leaving it

    // Adds one row. Input holding NUL bytes has to arrive as a QByteArray with an explicit length,
    // because the conversion from a plain literal stops at the first NUL.
    auto row = [](const char *name, const QByteArray &bytes, bool taken) { QTest::newRow(name) << bytes << taken; };
    // Read by the shortcut.
    row("single-letter escapes", R"("k" = "\a\b\f\n\r\t\v";)", true);
    row("quote and backslash escapes", R"("k" = "\"\'\\"; 'q' = '\'';)", true);
    row("escaped line break", "\"k\" = \"a\\\nb\";", true);
    row("\\U with four digits", R"("k" = "A \U279C B";)", true);
    // The digits end at the first character that is not hexadecimal: 41 stops at the next
    // backslash, and 4 stops at g.
    row("\\U takes as many digits as come", R"("k" = "\U41\U4g";)", true);
    row("\\U without digits", R"("k" = "\Ux";)", true);
    row("\\U surrogate pair and a lone one", R"("k" = "\UD83D\UDE00 \UD800";)", true);
    // Octal 101 is 65, below 0x80. The \0034 probes where an octal escape stops when another digit
    // follows it.
    row("octal below 0x80", R"("k" = "\101\0\0034\05";)", true);
    row("unknown escapes", R"("k" = "\q\%\u00e9";)", true);
    row("escaped non-ASCII characters", "\"k\" = \"\\\xC3\xA9 \\\xF0\x9F\x98\x80 \\\xE2\x80\xA8\";", true);
    // The literal is split after \xB6 because a C++ hex escape takes all hex digits that follow,
    // and the f of ffnen is one.
    row("non-ASCII text", "\"\xC3\xB6"
                          "ffnen\" = \"Datei \xC3\xB6"
                          "ffnen \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBF\";",
        true);
    // Twelve bytes, counting the NUL between a and b.
    row("NUL inside a string", QByteArray("\"k\" = \"a\0b\";", 12), true);
    row("both comment kinds", "/* a */ // b\n\"k\" /* c */ = // d\n \"v\" /* e */ ;", true);
    // The no-break space, C2 A0, does no harm inside a comment; between entries it makes the
    // shortcut leave the file, as a later row shows. The second line comment is ended by a bare
    // CR.
    row("comments with non-ASCII", "/* \xC3\xBC* */ // \xE6\x97\xA5\n\"k\" = \"v\"; // \xC2\xA0\r\"c\" = \"d\";", true);
    row("comment stars", "/***/ /* ** / */ \"k\" = \"v\"; /**/", true);
    row("line comment at the end", "\"k\" = \"v\"; // last", true);
    row("only comments", "/* nothing */\n// here\n", true);
    // White space alone is still read by the shortcut, while the empty file and a lone byte-order
    // mark, further down, are left to the general way.
    row("only white space", " \t\n\r\v\f", true);
    row("shorthand", R"("OK"; "Cancel" = "Abbrechen"; "Help";)", true);
    row("unquoted strings", "CFBundleName = Growl.app/$x:-_1; key=value;", true);
    row("single quotes", R"('k' = 'say "hi"';)", true);
    row("repeated keys", R"("a" = "1"; "b" = "2"; "a" = "3"; "b";)", true);
    row("byte-order mark", "\xEF\xBB\xBF\"k\" = \"v\";", true);
    row("CR and CRLF line ends", "\"a\" = \"1\";\r\"b\" = \"2\";\r\n\"c\" = \"3\r\n\";", true);
    row("empty strings", R"("" = ""; '' = '';)", true);
    // What follows the end of the map is dropped from the value but still has to be well-formed:
    // the rows with A9 or F5 after the map are left to the general way.
    row("junk that cannot start a key ends the map", "\"k\" = \"v\"; } \"c\" = \"d\";", true);
    row("well-formed text after the map is dropped", "\"k\" = \"v\"; = \xC3\xBC \xE2\x80\xA8", true);
    row("NUL after the map", QByteArray("\"k\" = \"v\";\0\"c\"", 14), true);
    row("a key of two bytes", "a;", true);

    // Left to the general way: what it reads otherwise, or refuses.
    row("octal above 0x7F (NeXTSTEP)", R"("k" = "\351\251";)", false);
    // A9 is a UTF-8 continuation byte; without a lead byte before it the file is not UTF-8.
    row("A9 in a string", "\"k\" = \"\xA9 2024\";", false);
    row("A9 in a comment", "/* \xA9 */ \"k\" = \"v\";", false);
    row("A9 after the map", "\"k\" = \"v\"; } \xA9", false);
    row("ill-formed UTF-8 in a string", "\"k\" = \"\xC3(\";", false);
    row("ill-formed UTF-8 in a comment", "/* \xFF */ \"k\" = \"v\";", false);
    row("ill-formed UTF-8 in a line comment", "// \x80\n\"k\" = \"v\";", false);
    row("ill-formed UTF-8 after the map", "\"k\" = \"v\"; } \xF5\x80\x80\x80", false);
    // C0 AF would spell the slash, 2F, in two bytes where one is enough, which UTF-8 forbids.
    row("overlong form", "\"k\" = \"\xC0\xAF\";", false);
    row("encoded surrogate", "\"k\" = \"\xED\xA0\x80\";", false);
    // F4 90 80 80 would be U+110000, one past the last code point.
    row("past U+10FFFF", "\"k\" = \"\xF4\x90\x80\x80\";", false);
    row("escaped ill-formed byte", "\"k\" = \"\\\xE2\x82\";", false);
    row("sequence cut off at the end", "\"k\" = \"v\"; /* \xE2\x82", false);
    // U+2028 ends the line comment, so the entry after it counts. A reader that looked only for CR
    // and LF would lose it.
    row("line separator ends a line comment", "// a\xE2\x80\xA8\"k\" = \"v\";", false);
    row("paragraph separator as white space", "\"k\" = \"v\";\xE2\x80\xA9\"c\" = \"d\";", false);
    row("no-break space after an entry", "\"k\" = \"v\";\xC2\xA0\"c\" = \"d\";", false);
    row("doubled byte-order mark", "\xEF\xBB\xBF\xEF\xBB\xBF\"k\" = \"v\";", false);
    row("byte-order mark alone", "\xEF\xBB\xBF", false);
    row("a lone string", R"("hello")", false);
    row("a lone string and a comment", R"("hello" /* x */)", false);
    row("braced map", R"({ "k" = "v"; })", false);
    row("list", "(a, b)", false);
    row("nested value", "\"k\" = { a = b; };", false);
    row("data value", "\"k\" = <0a>;", false);
    row("XML", "<plist version=\"1.0\"><string>x</string></plist>", false);
    row("XML after a comment", "/* x */ <plist version=\"1.0\"><string>x</string></plist>", false);
    row("unclosed comment", "\"k\" = \"v\"; /* open \xC3\xBC", false);
    row("missing semicolon", R"("k" = "v")", false);
    row("missing equals sign", R"("k" "v";)", false);
    row("missing value", R"("k" = ;)", false);
    row("missing semicolon after the shorthand", "\"a\" = \"b\"; \"k\"", false);
    row("unterminated quoted string", "\"a\" = \"b\";\n\"k\" = \"v", false);
    row("backslash at the end of the file", "\"k\" = \"v\\", false);
    row("empty file", QByteArray(), false);
    row("UTF-16 with a mark", QByteArray("\xFF\xFE\"\0k\0\"\0;\0", 10), false);
    // These bytes are all below 0x80 and so pass as UTF-8; without a mark, the NULs are what tells
    // this file from an ordinary one.
    row("UTF-16 without a mark", QByteArray("\n\0\"\0k\0\"\0;\0", 10), false);
    // The UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF FE.
    row("UTF-32 with a mark", QByteArray("\xFF\xFE\0\0\"\0\0\0k\0\0\0\"\0\0\0;\0\0\0", 20), false);
}

void StringsUtf8ReaderTest::agreesWithGeneralReader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, taken);
    bool wasTaken = false;
    QCOMPARE(disagreement(bytes, wasTaken), QString());
    // Compared last, since wasTaken is filled in by the call above.
    QCOMPARE(wasTaken, taken);
}

// Real files, and the UTF-16 ones again in UTF-8: the shortcut reads each of those that are UTF-8.
void StringsUtf8ReaderTest::corpusAgrees_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QDir folder(qmtest::corpusPath(u"strings"_s));
    const QStringList names = folder.entryList({u"*.strings"_s}, QDir::Files, QDir::Name);
    // A missing or empty corpus folder fails here rather than leaving the test with nothing to
    // compare.
    QVERIFY(!names.isEmpty());
    for (const QString &name : names) {
        const qm::Result<QByteArray> bytes = qm::readFile(folder.filePath(name));
        QVERIFY(bytes.ok());
        QTest::newRow(qPrintable(name)) << *bytes;
        if (bytes->startsWith("\xFF\xFE") || bytes->startsWith("\xFE\xFF")) {
            // The decoder takes the byte order from the mark and drops the mark, so the UTF-8 copy
            // starts without one.
            const QString text = QStringDecoder(QStringConverter::Utf16)(*bytes);
            QTest::newRow(qPrintable(name + u" in UTF-8"_s)) << text.toUtf8();
        }
    }
}

void StringsUtf8ReaderTest::corpusAgrees()
{
    QFETCH(QByteArray, bytes);
    bool taken = false;
    QCOMPARE(disagreement(bytes, taken), QString());
    const qm::Result<PlistValue> value = qm::readDecodedPropertyList(bytes);
    // Says when the shortcut has to answer: the general way finds a map, and the bytes are neither
    // XML nor UTF-16. A corpus file whose map the shortcut leaves for another reason, such as a
    // high octal escape, would fail here.
    const bool utf8StringsFile = value.ok() && value->isDictionary() && !bytes.startsWith("<?xml")
                                 && !bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF");
    QCOMPARE(taken, utf8StringsFile);
}

// Texts longer than one block of the scans, with the escape, the quote or a non-ASCII character at
// every place in and around a block.
void StringsUtf8ReaderTest::escapesAcrossLongTexts()
{
    const QByteArray specials[] = {"\\\"", "\\n", "\\U00e9", "\xC3\xA9", "\xF0\x9F\x98\x80", "\\\xC3\xA9", "*/", "\xE2\x80\xA8"};
    for (const QByteArray &special : specials) {
        for (int at = 0; at < 40; ++at) {
            // The filler adds up to 40 bytes, so the special moves from offset 0 to 39 while the
            // length of the text stays the same.
            const QByteArray text = QByteArray(at, 'a') + special + QByteArray(40 - at, 'b');
            // The same text stands in a block comment, a key, a value and a line comment, so each
            // kind of scan meets the special at each offset.
            const QByteArray bytes = "/* " + text + " */\n\"k" + text + "\" = \"" + text + "\";\n// " + text + "\n";
            bool taken = false;
            const QString difference = disagreement(bytes, taken);
            QVERIFY2(difference.isEmpty(), qPrintable(difference + u" for "_s + QString::fromUtf8(bytes)));
        }
    }
}

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// after it.
QM_TEST(StringsUtf8ReaderTest)
#include "tst_stringsutf8reader.moc"
