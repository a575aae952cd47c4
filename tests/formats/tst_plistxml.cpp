/*
 * The XML reader is tried on accepted and refused documents, and the writer on exact bytes for
 * text, numbers, data and key order. Most reading cases go through wrap, which supplies the header
 * and the plist element around a fragment. Writer tests either spell out the expected document or
 * derive it from Qt's own UTF-8 conversion and a separate sort. Files from the corpus then tie
 * both directions together, some byte for byte and the others by equal values. A last test writes
 * to disk and looks at what remains in the folder.
 */
#include "formats/plistxmlreader.h"
#include "formats/propertylist.h"
#include "tests/formats/plisttestsupport.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using qm::PlistDictionary;
using qm::PlistValue;

namespace {

// The declaration names UTF-8, so callers convert the result with toUtf8. The UTF-16 test departs
// from that on purpose.
QString wrap(const QString &body)
{
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"_s + body + u"\n</plist>\n"_s;
}

// A file that cannot be opened gives no bytes, which can never equal a written document, so the
// comparison in the caller fails.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The XML form: what the platform accepts and refuses, and the exact bytes its writer makes.
class PlistXmlTest : public QObject {
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void fails_data();
    void fails();
    void utf16WithMarkReads();
    void writesThePlatformsBytes();
    void textIsWrittenAsToUtf8Gives_data();
    void textIsWrittenAsToUtf8Gives();
    void keysAreSortedByCodeUnits_data();
    void keysAreSortedByCodeUnits();
    void reals_data();
    void reals();
    void dataLineWidths();
    void corpusFilesWriteBackIdentically_data();
    void corpusFilesWriteBackIdentically();
    void corpusFilesReadBackAfterWriting_data();
    void corpusFilesReadBackAfterWriting();
    void writeToFileIsAtomic();
};

void PlistXmlTest::reads_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<PlistValue>("expected");
    QTest::newRow("empty string") << wrap(u"<string/>"_s) << PlistValue(QString());
    QTest::newRow("empty data") << wrap(u"<data></data>"_s) << PlistValue(QByteArray());
    // A general XML parser would turn CR LF and a lone CR into LF. This reader has to leave them
    // alone.
    QTest::newRow("CR LF kept") << wrap(u"<string>a\r\nb\rc</string>"_s) << PlistValue(u"a\r\nb\rc"_s);
    // The last two are character numbers, decimal 65 for A and hexadecimal 42 for B.
    QTest::newRow("entities") << wrap(u"<string>&lt;&gt;&amp;&quot;&apos;&#65;&#x42;</string>"_s) << PlistValue(u"<>&\"'AB"_s);
    QTest::newRow("CDATA mixed with text") << wrap(u"<string>a<![CDATA[<b>]]>c</string>"_s) << PlistValue(u"a<b>c"_s);
    QTest::newRow("hex integer") << wrap(u"<integer>0x1F</integer>"_s) << PlistValue(qint64(31));
    QTest::newRow("leading space in an integer") << wrap(u"<integer> -12</integer>"_s) << PlistValue(qint64(-12));
    // This is 2^64 - 1, which needs the unsigned form; the number one higher is among the
    // failures.
    QTest::newRow("largest unsigned") << wrap(u"<integer>18446744073709551615</integer>"_s)
                                      << PlistValue::fromUnsigned(18446744073709551615ULL);
    QTest::newRow("smallest signed") << wrap(u"<integer>-9223372036854775808</integer>"_s)
                                     << PlistValue(std::numeric_limits<qint64>::min());
    QTest::newRow("real") << wrap(u"<real>0.1</real>"_s) << PlistValue(0.1);
    QTest::newRow("infinity in any case") << wrap(u"<real>-Infinity</real>"_s) << PlistValue(-HUGE_VAL);
    QTest::newRow("date") << wrap(u"<date>2024-02-29T13:05:09Z</date>"_s)
                          << PlistValue::fromDateTime(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9), Qt::UTC));
    // With the white space skipped, the four characters AAEC remain and decode to the bytes 0, 1
    // and 2.
    QTest::newRow("base64 skips foreign characters") << wrap(u"<data>\n\tAAE C\n</data>"_s) << PlistValue(QByteArray("\0\x01\x02", 3));
    QTest::newRow("true as a pair of tags") << wrap(u"<true></true>"_s) << PlistValue(true);
    // A dictionary with just this key and an integer is how XML spells an archive reference, so it
    // must not come back as a dictionary.
    QTest::newRow("CF$UID map is a UID") << wrap(u"<dict><key>CF$UID</key><integer>5</integer></dict>"_s) << PlistValue::fromUid(5);
    QTest::newRow("plist wrapper optional") << u"<dict><key>a</key><string>b</string></dict>"_s
                                            << PlistValue([] { PlistDictionary d; d.insert(u"a"_s, PlistValue(u"b"_s)); return d; }());
    // Reading stops at the closing plist tag, so what follows need not be XML at all.
    QTest::newRow("garbage after the root ignored") << wrap(u"<string>x</string>"_s) + u"<<garbage"_s << PlistValue(u"x"_s);
    // The processing instruction inside the array and the comment inside the plist element add no
    // values.
    QTest::newRow("old DOCTYPE and comments")
        << u"<?xml version=\"1.0\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" \"x\">\n<!-- c -->"
           u"<plist><!-- d --><array><?pi?><false/></array></plist>"_s
        << PlistValue(qm::PlistArray{PlistValue(false)});
    QTest::newRow("last of repeated keys wins")
        << wrap(u"<dict><key>k</key><string>1</string><key>k</key><string>2</string></dict>"_s)
        << PlistValue([] { PlistDictionary d; d.insert(u"k"_s, PlistValue(u"2"_s)); return d; }());
}

void PlistXmlTest::reads()
{
    QFETCH(QString, xml);
    QFETCH(PlistValue, expected);
    const qm::Result<PlistValue> value = qm::readPropertyList(xml.toUtf8());
    QVERIFY2(value.ok(), qPrintable(value.ok() ? QString() : value.failure().describe()));
    const QString difference = plisttest::difference(*value, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void PlistXmlTest::fails_data()
{
    QTest::addColumn<QString>("xml");
    // The short form is refused although an empty pair of data tags reads as empty data. Strings
    // differ: their short form is accepted.
    QTest::newRow("<data/>") << wrap(u"<data/>"_s);
    QTest::newRow("<integer/>") << wrap(u"<integer/>"_s);
    QTest::newRow("<real/>") << wrap(u"<real/>"_s);
    QTest::newRow("fractional date") << wrap(u"<date>2020-01-01T00:00:00.5Z</date>"_s);
    QTest::newRow("date with an offset") << wrap(u"<date>2020-01-01T00:00:00+01:00</date>"_s);
    // A space in front of the number is accepted, one behind it is not.
    QTest::newRow("trailing space in an integer") << wrap(u"<integer>12 </integer>"_s);
    QTest::newRow("integer past 2^64 - 1") << wrap(u"<integer>18446744073709551616</integer>"_s);
    // The hexadecimal marker must be a lower-case x.
    QTest::newRow("upper-case X entity") << wrap(u"<string>&#X43;</string>"_s);
    QTest::newRow("unknown entity") << wrap(u"<string>&nbsp;</string>"_s);
    QTest::newRow("two values in plist") << wrap(u"<string>a</string><string>b</string>"_s);
    // Tag names are matched with their case.
    QTest::newRow("unknown tag") << wrap(u"<String>a</String>"_s);
    QTest::newRow("value where a key belongs") << wrap(u"<dict><string>a</string></dict>"_s);
    QTest::newRow("key without value") << wrap(u"<dict><key>a</key></dict>"_s);
    QTest::newRow("text between elements") << wrap(u"<array>x<true/></array>"_s);
    QTest::newRow("comment inside a string") << wrap(u"<string>a<!-- c -->b</string>"_s);
    // White space in data is skipped, but a character outside ASCII makes the whole read fail.
    QTest::newRow("non-ASCII in data") << wrap(u"<data>AAé</data>"_s);
    QTest::newRow("unclosed array") << u"<plist><array><true/>"_s;
    QTest::newRow("unknown encoding") << u"<?xml version=\"1.0\" encoding=\"x-no-such\"?><plist><true/></plist>"_s;
}

void PlistXmlTest::fails()
{
    QFETCH(QString, xml);
    // Failure alone is checked, with no demand on its kind or position.
    QVERIFY(!qm::readPropertyList(xml.toUtf8()).ok());
}

void PlistXmlTest::utf16WithMarkReads()
{
    const QString xml = wrap(u"<string>é😀</string>"_s);
    // The byte-order mark is big-endian and so is the loop below. The declaration still says
    // UTF-8, so this text reads only if the mark outranks it.
    QByteArray bytes("\xFE\xFF");
    // The emoji is two units here, and each half is written as two bytes of its own.
    for (const QChar c : xml)
        bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    const qm::Result<PlistValue> value = qm::readPropertyList(bytes);
    QVERIFY(value.ok());
    QCOMPARE(value->toString(), u"é😀"_s);
}

void PlistXmlTest::writesThePlatformsBytes()
{
    // A hundred bytes one level deep fill lines of 68 characters, 76 less 8 for one tab. The first
    // line holds 51 bytes and the other 49 pad to the same width.
    QByteArray hundred;
    for (int i = 0; i < 100; ++i)
        hundred.append(char(i));
    // The keys go in unsorted, since the writer has to order them. Capitals come before small
    // letters, which puts "list" after "When".
    PlistDictionary root;
    root.insert(u"list"_s, PlistValue(qm::PlistArray{PlistValue(u"a"_s), PlistValue(qm::PlistArray())}));
    root.insert(u"Name"_s, PlistValue(u"Tom & Jerry <3 \"quoted\""_s));
    root.insert(u"When"_s, PlistValue::fromDateTime(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9), Qt::UTC)));
    root.insert(u"Ratio"_s, PlistValue(0.1));
    root.insert(u"On"_s, PlistValue(true));
    root.insert(u"Icon"_s, PlistValue(hundred));
    root.insert(u"Empty"_s, PlistValue(PlistDictionary()));
    root.insert(u"Count"_s, PlistValue(3));
    // Quotes inside text stay as they are, while the ampersand and angle brackets are escaped.
    // Empty containers take the short form, and the real carries 17 significant digits.
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                "<plist version=\"1.0\">\n<dict>\n"
                                "\t<key>Count</key>\n\t<integer>3</integer>\n"
                                "\t<key>Empty</key>\n\t<dict/>\n"
                                "\t<key>Icon</key>\n\t<data>\n"
                                "\tAAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEy\n"
                                "\tMzQ1Njc4OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiYw==\n"
                                "\t</data>\n"
                                "\t<key>Name</key>\n\t<string>Tom &amp; Jerry &lt;3 \"quoted\"</string>\n"
                                "\t<key>On</key>\n\t<true/>\n"
                                "\t<key>Ratio</key>\n\t<real>0.10000000000000001</real>\n"
                                "\t<key>When</key>\n\t<date>2024-02-29T13:05:09Z</date>\n"
                                "\t<key>list</key>\n\t<array>\n\t\t<string>a</string>\n\t\t<array/>\n\t</array>\n"
                                "</dict>\n</plist>\n";
    QCOMPARE(qm::xmlPropertyListData(PlistValue(root)), expected);
}

void PlistXmlTest::textIsWrittenAsToUtf8Gives_data()
{
    QTest::addColumn<QString>("text");
    const QString pair = u"\U0001F600"_s;
    QTest::newRow("ASCII with every escape") << u"a & b < c > d \"e\" 'f'"_s;
    QTest::newRow("two and three bytes") << u"é ü € \uFFFF"_s;
    QTest::newRow("pair") << pair;
    // An unpaired half cannot be encoded, so the writer has to make the same replacement that
    // toUtf8 makes.
    QTest::newRow("lone high surrogate") << u"a"_s + QChar(0xD83D) + u"b"_s;
    QTest::newRow("lone low surrogate") << u"a"_s + QChar(0xDE00) + u"b"_s;
    QTest::newRow("high surrogate last") << u"a"_s + QChar(0xD83D);
    QTest::newRow("low before high") << QString(QChar(0xDE00)) + QChar(0xD83D);
    // The writer works in pieces of 4096 units: a pair, an escape and a lone half at the seams.
    QTest::newRow("pair across a piece") << QString(4095, u'x') + pair + u"&"_s;
    // The half also ends a piece here, but the next piece begins with y, so it has to be treated
    // as unpaired.
    QTest::newRow("lone half ends a piece") << QString(4095, u'x') + QChar(0xD83D) + u"y"_s;
    // The 18000 units spread over five pieces, and each grows when written: an ampersand to five
    // bytes, ä to two.
    QTest::newRow("escapes over several pieces") << QString(9000, u'&') + QString(9000, u'ä');
}

void PlistXmlTest::textIsWrittenAsToUtf8Gives()
{
    QFETCH(QString, text);
    QByteArray escaped = text.toUtf8();
    // The ampersand is replaced first. In another order the ampersand of "&lt;" would itself be
    // escaped, giving "&amp;lt;".
    escaped.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                "<plist version=\"1.0\">\n<string>"
                                + escaped + "</string>\n</plist>\n";
    QCOMPARE(qm::xmlPropertyListData(PlistValue(text)), expected);
}

void PlistXmlTest::keysAreSortedByCodeUnits_data()
{
    QTest::addColumn<QStringList>("keys");
    // The emoji starts with the unit D83D and so sorts before U+FFFF, although its code point is
    // higher.
    QTest::newRow("code units, not code points")
        << QStringList{u"b"_s, u"a"_s, QString(), u"\uFFFF"_s, u"\U0001F600"_s, u"ab"_s, QString(QChar(0)), u"B"_s, u"é"_s};
    // No numeric sense is applied: "Key 10" and "Key 100" both come before "Key 9", and a key
    // comes before the longer ones it begins.
    QTest::newRow("prefixes") << QStringList{u"Key 10"_s, u"Key 9"_s, u"Key 100"_s, u"Key 1"_s, u"Key "_s, u"Key"_s};
    // A trailing U+0000 still counts as a unit: that key sorts after "pre.12345678" and before
    // "pre.12345678a".
    QTest::newRow("same beyond eight units after the shared part")
        << QStringList{u"pre.12345678b"_s, u"pre.12345678a"_s, u"pre.12345678"_s, u"pre.1234567"_s, u"pre.12345678"_s + QChar(0)};
    // The first eight units are equal in four of the keys, so the ninth decides: D83D comes before
    // FFFF.
    QTest::newRow("code units decide past the eighth unit")
        << QStringList{u"x"_s, u"a1234567\U0001F600"_s, u"a1234567\uFFFF"_s, u"a1234567\uFFFFz"_s, u"a1234567"_s};
    // 7919 and 5000 share no factor, so each number below 5000 turns up once, in scrambled order.
    // The largest product, about 39.6 million, fits an int.
    QStringList many;
    for (int i = 0; i < 5000; ++i)
        many.append(u"Menu.item.%1.title"_s.arg((i * 7919) % 5000));
    QTest::newRow("many with a long shared prefix") << many;
}

void PlistXmlTest::keysAreSortedByCodeUnits()
{
    QFETCH(QStringList, keys);
    PlistDictionary dictionary;
    for (const QString &key : keys)
        dictionary.insert(key, PlistValue(true));
    QStringList expected = dictionary.keys();
    // The comparison runs over the raw unsigned units and makes the shorter key smaller when it
    // begins the longer one, independently of the writer's own sort.
    std::sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
        return std::lexicographical_compare(a.utf16(), a.utf16() + a.size(), b.utf16(), b.utf16() + b.size());
    });
    // A dictionary keeps the order in which the reader meets its keys, so reading the document
    // back reveals the order in which they were written.
    const qm::Result<PlistValue> back = qm::readPropertyList(qm::xmlPropertyListData(PlistValue(dictionary)));
    QVERIFY(back.ok());
    QCOMPARE(back->dictionary().keys(), expected);
}

void PlistXmlTest::reals_data()
{
    QTest::addColumn<double>("real");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("0.1") << 0.1 << QByteArray("0.10000000000000001");
    QTest::newRow("1") << 1.0 << QByteArray("1");
    QTest::newRow("600") << 600.0 << QByteArray("600");
    // Zero is a case of its own: other whole numbers have no decimal point, and the sign of a
    // negative zero is dropped.
    QTest::newRow("zero") << 0.0 << QByteArray("0.0");
    QTest::newRow("negative zero") << -0.0 << QByteArray("0.0");
    // Seventeen digits still fit without an exponent, whereas 1e20 needs one.
    QTest::newRow("1e16") << 1e16 << QByteArray("10000000000000000");
    QTest::newRow("1e20") << 1e20 << QByteArray("1e+20");
    QTest::newRow("1e-7") << 1e-7 << QByteArray("9.9999999999999995e-08");
    QTest::newRow("smallest") << 5e-324 << QByteArray("4.9406564584124654e-324");
    QTest::newRow("nan") << std::nan("") << QByteArray("nan");
    // The plus sign is written for infinity, though not for finite numbers.
    QTest::newRow("infinity") << HUGE_VAL << QByteArray("+infinity");
    QTest::newRow("-infinity") << -HUGE_VAL << QByteArray("-infinity");
}

void PlistXmlTest::reals()
{
    QFETCH(double, real);
    QFETCH(QByteArray, written);
    // The line breaks on both sides pin the element to a line of its own with no indentation, as
    // it sits at the top level.
    QVERIFY(qm::xmlPropertyListData(PlistValue(real)).contains("\n<real>" + written + "</real>\n"));
}

void PlistXmlTest::dataLineWidths()
{
    // Level L: min(L, 8) tabs and 76 - 8·min(L, 8) characters a line.
    PlistValue value(QByteArray(200, 'x'));
    // Each turn puts the value inside one more array, so the data ends up at level 10.
    for (int level = 1; level <= 10; ++level)
        value = PlistValue(qm::PlistArray{value});
    const QByteArray xml = qm::xmlPropertyListData(value);
    const QList<QByteArray> lines = xml.split('\n');
    // The tags keep all ten tabs; the cap of eight applies to the lines between them.
    const qsizetype open = lines.indexOf(QByteArray(10, '\t') + "<data>");
    QVERIFY(open > 0);
    // At level 10 the width is 76 - 8 * 8, which leaves 12 characters a line behind eight tabs.
    QCOMPARE(lines.at(open + 1), QByteArray(8, '\t') + QByteArray(200, 'x').toBase64().left(12));
    // Empty data keeps both tags on separate lines with nothing between them, unlike the short
    // form used for empty containers.
    QCOMPARE(qm::xmlPropertyListData(PlistValue(QByteArray())).indexOf("<data>\n</data>\n") > 0, true);
}

void PlistXmlTest::corpusFilesWriteBackIdentically_data()
{
    QTest::addColumn<QString>("file");
    // These files must already be in the writer's exact layout, sorted keys included, or the byte
    // comparison cannot succeed.
    for (const char *name : {"quicksilver-DefaultsMap.plist", "growl-GrowlHelperApp-Info.plist", "growl-GrowlQL-Info.plist",
                             "sparkle-Sparkle-Info.plist"})
        QTest::newRow(name) << qmtest::corpusPath(u"plist/"_s + QLatin1StringView(name));
}

void PlistXmlTest::corpusFilesWriteBackIdentically()
{
    QFETCH(QString, file);
    const qm::Result<PlistValue> value = qm::readPropertyListFile(file);
    QVERIFY(value.ok());
    QCOMPARE(qm::xmlPropertyListData(*value), fileBytes(file));
}

void PlistXmlTest::corpusFilesReadBackAfterWriting_data()
{
    QTest::addColumn<QString>("file");
    // The strings files are in here too, so values from the old text form also pass through the
    // XML writer. Subfolders are not entered.
    for (const QString &folder : {u"plist"_s, u"strings"_s}) {
        const QDir dir(qmtest::corpusPath(folder));
        for (const QString &name : dir.entryList(QDir::Files))
            QTest::newRow(qPrintable(name)) << dir.filePath(name);
    }
}

void PlistXmlTest::corpusFilesReadBackAfterWriting()
{
    QFETCH(QString, file);
    const qm::Result<PlistValue> value = qm::readPropertyListFile(file);
    QVERIFY(value.ok());
    const qm::Result<PlistValue> again = qm::readPropertyList(qm::xmlPropertyListData(*value));
    QVERIFY(again.ok());
    // Values are compared and not bytes, because these files may be laid out in their own way.
    QVERIFY(*again == *value);
}

void PlistXmlTest::writeToFileIsAtomic()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Info.plist"_s);
    QVERIFY(qm::writeToFile(PlistValue(u"x"_s), path, true).ok());
    QCOMPARE(qm::readPropertyListFile(path)->toString(), u"x"_s);
    // A missing folder must give a failure rather than be created.
    QVERIFY(!qm::writeToFile(PlistValue(u"x"_s), folder.filePath(u"missing/Info.plist"_s), true).ok());
    // The listing shows that neither the good write nor the failed one left a temporary file
    // beside the result.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList(u"Info.plist"_s));
}

QM_TEST(PlistXmlTest)
#include "tst_plistxml.moc"
