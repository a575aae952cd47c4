/*
 * Holds the escaping and unescaping of quoted text to what the property list reader makes of the
 * same characters. The unescape rows carry no expected text: each is put into a one-entry file,
 * and the value read from it is the expectation. The escape rows do pin the written form, which
 * then goes back through unescapeStringsText, while the plain text makes its own trip through a
 * whole written file.
 */
#include "formats/plisttextreader.h"
#include "formats/propertylist.h"
#include "formats/stringsfilewriter.h"
#include "tests/testsupport.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A failed read and a root that is no dictionary both give nullopt, so callers need a single
// check, or can compare with a dictionary directly.
std::optional<qm::PlistDictionary> mapOf(const QByteArray &bytes)
{
    const qm::Result<qm::PlistValue> read = qm::readPropertyList(bytes);
    if (!read || !read->isDictionary())
        return std::nullopt;
    return read->dictionary();
}

} // namespace

// The escapes of a quoted strings text: undone as the reader undoes them, and written so that the
// reader gives the text back.
class StringsEscapesTest : public QObject {
    Q_OBJECT
private slots:
    void unescapeAsTheReader_data();
    void unescapeAsTheReader();
    void endingBackslashStays();
    void escapeReadsBack_data();
    void escapeReadsBack();
};

void StringsEscapesTest::unescapeAsTheReader_data()
{
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << u"Open"_s;
    QTest::newRow("quote") << u"Say \\\"hi\\\""_s;
    QTest::newRow("backslash") << u"C:\\\\Temp"_s;
    QTest::newRow("line feed and tab") << u"One\\nTwo\\tThree\\r"_s;
    QTest::newRow("\\U escape") << u"caf\\U00e9 \\U00C9"_s;
    QTest::newRow("\\U with fewer digits") << u"\\U41x"_s;
    // Octal 351 is byte 0xE9, looked up in the NeXTSTEP encoding and not taken as U+00E9; octal
    // 101 is 0x41, "A", either way.
    QTest::newRow("octal, NeXTSTEP") << u"caf\\351 \\101"_s;
    QTest::newRow("unknown escape") << u"\\p\\'"_s;
    QTest::newRow("escaped backslash before n") << u"C:\\\\new"_s;
    QTest::newRow("real line break after a backslash") << u"a\\\nb"_s;
    QTest::newRow("non-Latin") << u"\u958b\u304f \U0001F600"_s;
}

// The same text as the inside of a quoted string in a strings file, read by the platform's reader.
void StringsEscapesTest::unescapeAsTheReader()
{
    QFETCH(QString, escaped);
    // The row's text goes between the quotes untouched, so a row must not hold a bare quote or end
    // in an unpaired backslash: either would change where the string ends.
    const std::optional<qm::PlistDictionary> read =
        mapOf((u"\"k\" = \""_s + escaped + u"\";\n"_s).toUtf8());
    QVERIFY(read);
    QCOMPARE(qm::unescapeStringsText(escaped), read->string(u"k"_s));
}

void StringsEscapesTest::endingBackslashStays()
{
    // A final backslash would escape the closing quote in a file, so these expectations are
    // written out. In the second case three backslashes give two: the first pair makes one and the
    // last stays.
    QCOMPARE(qm::unescapeStringsText(u"C:\\"_s), u"C:\\"_s);
    QCOMPARE(qm::unescapeStringsText(u"\\\\\\"_s), u"\\\\"_s);
    QCOMPARE(qm::unescapeStringsText(u""_s), u""_s);
}

void StringsEscapesTest::escapeReadsBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << u"Open"_s << u"Open"_s;
    QTest::newRow("quote") << u"Say \"hi\""_s << u"Say \\\"hi\\\""_s;
    QTest::newRow("two quotes") << u"\"\""_s << u"\\\"\\\""_s;
    QTest::newRow("backslash") << u"C:\\Temp"_s << u"C:\\\\Temp"_s;
    QTest::newRow("backslash-n as two characters") << u"C:\\new"_s << u"C:\\\\new"_s;
    QTest::newRow("line breaks") << u"One\nTwo\r\n"_s << u"One\\nTwo\\r\\n"_s;
    QTest::newRow("quote before a semicolon") << u"a\";b"_s << u"a\\\";b"_s;
    // Line breaks are written as escapes but a tab is written as it is, although unescaping also
    // accepts the escaped tab.
    QTest::newRow("tab stays") << u"col\tcol"_s << u"col\tcol"_s;
    QTest::newRow("ending backslash") << u"C:\\"_s << u"C:\\\\"_s;
    // A bare zero does not read back from the file.
    QTest::newRow("control characters") << u"a"_s + QChar(0) + u"\u0001b"_s << u"a\\U0000\\U0001b"_s;
    QTest::newRow("non-Latin") << u"\u958b\u304f \U0001F600"_s << u"\u958b\u304f \U0001F600"_s;
}

void StringsEscapesTest::escapeReadsBack()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(qm::escapeStringsText(text), escaped);
    QCOMPARE(qm::unescapeStringsText(escaped), text);
    qm::PlistDictionary map;
    // The text is key and value at once, so the writer has to escape both. If the file fails to
    // read, mapOf gives nullopt and the comparison fails too.
    map.insert(text, qm::PlistValue(text));
    QCOMPARE(mapOf(qm::stringsFileStyleData(map)), map);
}

QM_TEST(StringsEscapesTest)
#include "tst_stringsescapes.moc"
