/*
 * Builds small binary property lists byte by byte, reads them with readPropertyList and checks
 * either the exact value, map order included, or the refusal. Objects are numbered from 0 in list
 * order, the root is object 0 unless told otherwise, and containers refer to the others by number,
 * which is how sharing, cycles and deep nesting are made. The second class turns maps into
 * strings-file text and bytes, requires both forms to agree, and reads a written file back to the
 * same map.
 */
#include "formats/propertylist.h"
#include "formats/stringsfilewriter.h"
#include "tests/formats/plisttestsupport.h"
#include "tests/testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using plisttest::binaryPropertyList;
using qm::PlistDictionary;
using qm::PlistValue;

// The binary form from hand-made files: the platform's outcome for each case of the facts note.
class PlistBinaryTest : public QObject {
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void fails_data();
    void fails();
    void sharedReferenceBombIsRefused();
    void damagedTrailerIsNotBinary();
};

void PlistBinaryTest::reads_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<PlistValue>("expected");
    PlistDictionary first;
    first.insert(u"k"_s, PlistValue(u"first"_s));
    // The map's two pairs list their keys first, objects 1 and 1, then their values, objects 2 and
    // 3. The literal is cut after \x55 because the f of "first" would be taken as another hex
    // digit.
    QTest::newRow("first of repeated keys wins")
        << binaryPropertyList({"\xD2\x01\x01\x02\x03", "\x51k", "\x55"
                                                                "first",
                               "\x56"
                               "second"})
        << PlistValue(first);
    QTest::newRow("header bplist01") << binaryPropertyList({"\x09"}).replace(0, 8, "bplist01") << PlistValue(true);
    // All bits set gives 2^64 - 1 here, not a negative number, whereas the 8-byte row below
    // expects -1 from the same fill.
    QTest::newRow("16-byte integer -1") << binaryPropertyList({QByteArray("\x14") + QByteArray(16, '\xFF')})
                                        << PlistValue::fromUnsigned(18446744073709551615ULL);
    QTest::newRow("8-byte integer is signed") << binaryPropertyList({QByteArray("\x13") + QByteArray(8, '\xFF')}) << PlistValue(qint64(-1));
    QTest::newRow("4-byte integer is unsigned") << binaryPropertyList({QByteArray("\x12") + QByteArray(4, '\xFF')})
                                                << PlistValue(qint64(4294967295));
    // E9 is é in Latin-1 but would be an incomplete sequence in UTF-8, so the row tells the two
    // readings apart.
    QTest::newRow("8-bit string as Latin-1") << binaryPropertyList({"\x52\x61\xE9"}) << PlistValue(u"aé"_s);
    QTest::newRow("lone surrogate kept") << binaryPropertyList({QByteArray("\x61\xD8\x3D", 3)}) << PlistValue(QString(QChar(0xD83D)));
    // A low half of F in the marker means that the count follows as an integer object: 10 0F is
    // 15.
    QTest::newRow("count in a following integer")
        << binaryPropertyList({QByteArray("\x5F\x10\x0F") + QByteArray(15, 'a')}) << PlistValue(QString(15, u'a'));
    QTest::newRow("UID") << binaryPropertyList({"\x80\x07"}) << PlistValue::fromUid(7);
    QTest::newRow("shared leaf") << binaryPropertyList({"\xA3\x01\x01\x01", "\x51x"})
                                 << PlistValue(qm::PlistArray(3, PlistValue(u"x"_s)));
    // Two maps with the same key objects, both holding one list that holds the root's last string.
    PlistDictionary inner;
    inner.insert(u"k"_s, PlistValue(qm::PlistArray{PlistValue(u"v"_s)}));
    inner.insert(u"v"_s, PlistValue(u"v"_s));
    // Object 5 is the root's third element, the second key and second value of both maps, and the
    // only element of the shared list, object 4. Each use must yield the full value, however often
    // the object was read before.
    QTest::newRow("shared keys and a shared list")
        << binaryPropertyList({"\xA3\x01\x02\x05", "\xD2\x03\x05\x04\x05", "\xD2\x03\x05\x04\x05", "\x51k", "\xA1\x05", "\x51v"})
        << PlistValue(qm::PlistArray{PlistValue(inner), PlistValue(inner), PlistValue(u"v"_s)});
    // The count 01 2B is 299, one for each object after the root.
    QList<QByteArray> many{QByteArray("\xAF\x11\x01\x2B", 4)};
    many[0] += QByteArray(299 * 2, '\0');
    // References are big-endian and start after the 4 bytes of marker and count: object 1 goes to
    // bytes 4 and 5 as 00 01, object 299 to bytes 600 and 601 as 01 2B.
    for (int i = 1; i < 300; ++i) {
        many[0][4 + 2 * (i - 1)] = char(i >> 8);
        many[0][5 + 2 * (i - 1)] = char(i & 0xFF);
        many.append("\x08");
    }
    QTest::newRow("300 objects, 2-byte references") << binaryPropertyList(many, 2, 2) << PlistValue(qm::PlistArray(299, PlistValue(false)));
}

void PlistBinaryTest::reads()
{
    QFETCH(QByteArray, file);
    QFETCH(PlistValue, expected);
    const qm::Result<PlistValue> value = qm::readPropertyList(file);
    // failure() is asked for only when reading failed. A failed check leaves the function, so
    // *value below is reached only with a value.
    QVERIFY2(value.ok(), qPrintable(value.ok() ? QString() : value.failure().describe()));
    const QString difference = plisttest::difference(*value, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void PlistBinaryTest::fails_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("array that contains itself") << binaryPropertyList({"\xA1\x00"});
    QTest::newRow("list that contains itself through a shared one") << binaryPropertyList({"\xA2\x01\x01", "\xA1\x00"});
    QTest::newRow("map that is its own key") << binaryPropertyList({"\xD1\x00\x01", "\x09"});
    // Object 1, the integer 5, is both key and value; as a value it would be fine.
    QTest::newRow("integer key") << binaryPropertyList({"\xD1\x01\x01", "\x10\x05"});
    QTest::newRow("fill byte") << binaryPropertyList({"\x0F"});
    QTest::newRow("null") << binaryPropertyList({QByteArray(1, '\0')});
    QTest::newRow("reference out of range") << binaryPropertyList({"\xA1\x07"});
    QTest::newRow("count past the file") << binaryPropertyList({"\xAF\x13\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF"});
    QTest::newRow("UTF-16 count past the file") << binaryPropertyList({"\x6F\x13\x40\x00\x00\x00\x00\x00\x00\x00"});
    QTest::newRow("32-byte integer") << binaryPropertyList({QByteArray("\x15") + QByteArray(32, '\0')});
    QTest::newRow("2-byte real") << binaryPropertyList({"\x21\x00\x00"});
    QTest::newRow("count marker not an integer") << binaryPropertyList({"\x5F\x51\x01"});
    // 2^60 + 1 pairs of 8-byte references: their size wraps around to 16 bytes, which are there.
    QTest::newRow("map whose references' size wraps around")
        << binaryPropertyList({QByteArray("\xDF\x13\x10\x00\x00\x00\x00\x00\x00\x01", 10) + QByteArray(7, '\0') + '\x01'
                                   + QByteArray(7, '\0') + '\x01',
                               "\x51x"},
                              8);
    // The one reference used, 1, is in range, yet the file must be refused: a single byte can
    // number 256 objects at most.
    QTest::newRow("300 objects with 1-byte references") << [] {
        QList<QByteArray> objects(300, QByteArray("\x08"));
        objects[0] = "\xA1\x01";
        return binaryPropertyList(objects, 1, 2);
    }();
    // The format's trailer is the last 32 bytes, so one byte more puts each of its fields one
    // place off.
    QTest::newRow("stray line feed after the trailer") << binaryPropertyList({"\x09"}) + '\n';
    QList<QByteArray> chain;
    // Object i is an array holding only object i + 1, and object 599 is true: 599 arrays inside
    // one another.
    for (int i = 0; i < 600; ++i)
        chain.append(i + 1 < 600 ? QByteArray("\xA1") + char((i + 1) >> 8) + char((i + 1) & 0xFF) : QByteArray("\x09"));
    QTest::newRow("nesting deeper than 512") << binaryPropertyList(chain, 2, 2);
}

void PlistBinaryTest::fails()
{
    QFETCH(QByteArray, file);
    QVERIFY(!qm::readPropertyList(file).ok());
}

void PlistBinaryTest::sharedReferenceBombIsRefused()
{
    // 40 arrays each holding the next twice: about 1 KB, 2^40 values once expanded.
    QList<QByteArray> objects;
    // The references run from 1 to 40, so one byte is enough, and object 40 is the single leaf
    // added after the loop.
    for (int i = 0; i < 40; ++i)
        objects.append(QByteArray("\xA2") + char(i + 1) + char(i + 1));
    objects.append("\x09");
    const QByteArray file = binaryPropertyList(objects);
    QVERIFY(file.size() < 1024);
    const qm::Result<PlistValue> value = qm::readPropertyList(file);
    QVERIFY(!value.ok());
    // The kind tells a refusal for size from a report of damage: each object here is well formed.
    QCOMPARE(value.failure().kind, qm::Failure::Kind::LimitExceeded);
}

void PlistBinaryTest::damagedTrailerIsNotBinary()
{
    QByteArray file = binaryPropertyList({"\x09"});
    // The last byte is the low end of the table offset, 9 in this 42-byte file and 100 after the
    // change. Like the file's other bytes it is ASCII, so the text attempt does not stumble over
    // the encoding until the bytes appended below.
    file[file.size() - 1] = 'd'; // table offset past the trailer
    const qm::Result<PlistValue> value = qm::readPropertyList(file);
    QVERIFY(!value.ok());
    // Tried as text as on the platform, but reported as what it is.
    QVERIFY2(value.failure().text.contains(u"binary property list"_s), qPrintable(value.failure().text));
    // Bytes that are not UTF-8 after the header say the same, not "not valid UTF-8".
    file.append("\xff\xfe\xfd");
    QVERIFY(qm::readPropertyList(file).failure().text.contains(u"binary property list"_s));
}

// The map-to-strings-file writer: quotes escaped, nothing else; texts only; the map's order.
class StringsFileWriterTest : public QObject {
    Q_OBJECT
private slots:
    void writesInTheMapsOrder();
    void writesAndReadsBack();
    void bytesAreTheTextInUtf8_data();
    void bytesAreTheTextInUtf8();
};

void StringsFileWriterTest::writesInTheMapsOrder()
{
    PlistDictionary map;
    map.insert(u"zeta"_s, PlistValue(u"say \"hi\""_s));
    map.insert(u"Count"_s, PlistValue(3));
    // The key holds a backslash followed by n and then a real line feed. They must stay distinct:
    // the first is written as \\n, the second as \n.
    map.insert(u"a\\n\nb"_s, PlistValue(u"c\\d"_s));
    // Backslashes and quotes escaped, line breaks written as \n: the text reads back as the map.
    QCOMPARE(qm::stringsFileStyleString(map), u"\"zeta\" = \"say \\\"hi\\\"\";\n\"a\\\\n\\nb\" = \"c\\\\d\";\n"_s);
    QCOMPARE(qm::stringsFileStyleData(map), qm::stringsFileStyleString(map).toUtf8());
    QVERIFY(qm::stringsFileStyleString({}).isEmpty());
}

void StringsFileWriterTest::writesAndReadsBack()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"de-en.strings"_s);
    PlistDictionary map;
    map.insert(u"Hello"_s, PlistValue(u"Hallo \"Welt\""_s));
    map.insert(u"Zwei\nZeilen"_s, PlistValue(u"Two\nlines"_s));
    QVERIFY(qm::writeToStringsFile(map, path, true).ok());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().startsWith("\xEF\xBB\xBF"));
    const std::optional<PlistDictionary> back = qm::dictionaryWithContentsOfFile(path);
    QVERIFY(back.has_value());
    QVERIFY(*back == map);
    // Keys are compared as a list as well, since their order in the file must be that of the map.
    QCOMPARE(back->keys(), map.keys());
    // Missing folders are not created; the failure comes back in the result.
    QVERIFY(!qm::writeToStringsFile(map, folder.filePath(u"no/such/folder.strings"_s), true).ok());
}

void StringsFileWriterTest::bytesAreTheTextInUtf8_data()
{
    QTest::addColumn<QStringList>("texts"); // keys and values by turns
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    QTest::newRow("ASCII") << QStringList{u"Open"_s, u"Ouvrir"_s, u""_s, u""_s};
    QTest::newRow("two- and three-byte letters") << QStringList{u"Fenêtre ∑"_s, u"Ça coûte 5 €"_s};
    QTest::newRow("outside the first plane") << QStringList{u"\U0001F600"_s, u"a\U00010348b"_s};
    QTest::newRow("escapes among letters")
        << QStringList{u"é\"q\"\\"_s, u"ü\nü\rü\tü"_s + QChar(0) + u"\u001f\u007f"_s};
    // Covers a high half before a letter, the halves in the wrong order, a high half before a
    // whole pair, and one at the very end, where the closing quote follows.
    QTest::newRow("lone surrogates") << QStringList{QString(high) + u'x', QString(low) + high,
                                                    u"a"_s + high + high + low, QString(high)};
    QTest::newRow("noncharacters") << QStringList{u"\uFFFF\uFFFE"_s, u"\uFDD0"_s};
    // Each character at the edges of what is written as plain ASCII, at every place of a block.
    QStringList edges;
    for (const char16_t special : {u'"', u'\\', u'\n', u'\t', u'\x1f', u' ', u'~', u'\x7f', u'\x80', u'é'}) {
        // The special character moves from the first to the last of 10 places. Each key is
        // different, so no insert replaces an earlier entry, and values of 0 to 4 letters vary the
        // length of the lines.
        for (int at = 0; at <= 9; ++at)
            edges << QString(at, u'a') + QChar(special) + QString(9 - at, u'b') << QString(at % 5, u'c');
    }
    QTest::newRow("escapes and letters at every place") << edges;
    // Far more bytes than units: the buffer must grow past its first size.
    QStringList wide;
    // The number keeps the keys distinct. The 100 wide characters of a pair take 300 bytes in
    // UTF-8, three for each unit.
    for (int i = 0; i < 2000; ++i)
        wide << QString::number(i) + QString(40, QChar(0x958B)) << QString(60, QChar(0x304F)) + QChar(1);
    QTest::newRow("thousands of wide lines") << wide;
}

// Encoded line by line straight into bytes, the file is exactly the UTF-8 of the whole text.
void StringsFileWriterTest::bytesAreTheTextInUtf8()
{
    QFETCH(QStringList, texts);
    PlistDictionary map;
    for (qsizetype i = 0; i + 1 < texts.size(); i += 2)
        map.insert(texts.at(i), PlistValue(texts.at(i + 1)));
    // Added to each row, so that skipping a value that is not a string is checked in both forms.
    map.insert(u"a number"_s, PlistValue(7));
    QCOMPARE(qm::stringsFileStyleData(map), qm::stringsFileStyleString(map).toUtf8());
}

QM_TEST(PlistBinaryTest)
QM_TEST(StringsFileWriterTest)
#include "tst_plistbinary.moc"
