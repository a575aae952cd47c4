/*
 * Values are turned into bytes by the binary writer and judged three ways: by reading them back
 * through the program's own readers, by picking numbers out of the last 32 bytes, and by loading
 * them in Python. Data tables feed the round trips and the size checks, while sampleDictionary
 * supplies one value to both the round trip and the Python script. Because that script spells out
 * the sample's contents again, the two have to change together. The helpers assume a well-formed
 * file and do no bounds checks of their own.
 */
#include "formats/plistbinaryreader.h"
#include "formats/plistbinarywriter.h"
#include "formats/propertylist.h"
#include "platform/childprocess.h"
#include "platform/files.h"
#include "tests/testsupport.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using qm::PlistArray;
using qm::PlistDictionary;
using qm::PlistValue;

namespace {

// The sizes and counts that trailerOf takes from the end of a file. The first two are byte widths,
// the rest are counts or positions.
struct Trailer {
    int offsetSize = 0;
    int referenceSize = 0;
    quint64 objects = 0;
    quint64 top = 0;
    quint64 tableOffset = 0;
};

// The most significant byte comes first, so the bytes 01 00 give 256. The range from at to at +
// size must lie inside bytes, and a size above 8 would push the leading bytes out of the result.
quint64 bigEndian(const QByteArray &bytes, qsizetype at, int size)
{
    quint64 value = 0;
    // Without the quint8 cast a byte such as FF could widen as a negative char and set the bits
    // already gathered.
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

Trailer trailerOf(const QByteArray &file)
{
    // A file shorter than 32 bytes would make this position negative, so callers pass a complete
    // file.
    const qsizetype at = file.size() - 32;
    return {int(quint8(file.at(at + 6))), int(quint8(file.at(at + 7))), bigEndian(file, at + 8, 8),
            bigEndian(file, at + 16, 8), bigEndian(file, at + 24, 8)};
}

// An unrecognised file and a failed read both become the marker text, so a comparison in the
// caller fails with something printable instead of touching a missing value.
PlistValue readBack(const QByteArray &file)
{
    const std::optional<qm::Result<PlistValue>> value = qm::readBinaryPropertyList(file);
    return value && value->ok() ? value->value() : PlistValue(u"<unreadable>"_s);
}

// Covers each side of the storage sizes: 255 and 256 part one byte from two, 65536 passes two
// bytes and 4294967296 passes four.
PlistValue sampleDictionary()
{
    PlistDictionary inner;
    inner.insert(u"zeta"_s, PlistValue(qint64(-1)));
    inner.insert(u"alpha"_s, PlistValue(true));
    PlistDictionary top;
    top.insert(u"text"_s, PlistValue(u"Fenêtre «ж» 😀"_s));
    top.insert(u"ascii"_s, PlistValue(u"Window"_s));
    // The largest unsigned 64-bit number does not fit qint64, hence the separate factory.
    top.insert(u"big"_s, PlistValue::fromUnsigned(18446744073709551615ull));
    top.insert(u"numbers"_s, PlistValue(PlistArray{PlistValue(0), PlistValue(255), PlistValue(256), PlistValue(65536),
                                                   PlistValue(qint64(4294967296LL)), PlistValue(0.5), PlistValue(-0.0)}));
    // Absolute time counts seconds from the start of 2001, so minus 978307200, or 11323 days,
    // lands on 1 January 1970, the year the script looks for.
    top.insert(u"when"_s, PlistValue::fromAbsoluteTime(-978307200.0));
    // Twenty bytes exceed the 14 that a marker byte can state by itself, so the length has to be
    // written separately.
    top.insert(u"bytes"_s, PlistValue(QByteArray(20, '\x7f')));
    top.insert(u"inner"_s, PlistValue(inner));
    top.insert(u"references"_s, PlistValue(PlistArray{PlistValue::fromUid(0), PlistValue::fromUid(300), PlistValue::fromUid(70000)}));
    return top;
}

} // namespace

// The binary writer: what the reader reads back, in the platform's layout, smallest sizes, shared
// values; Python's plistlib reads the same values.
class PlistBinaryWriterTest : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<PlistValue>("value");
        QTest::newRow("empty text") << PlistValue(QString());
        QTest::newRow("false") << PlistValue(false);
        QTest::newRow("negative") << PlistValue(qint64(-9000000000LL));
        QTest::newRow("largest signed") << PlistValue(qint64(9223372036854775807LL));
        // This is 2^63, one past the largest signed value in the row before it.
        QTest::newRow("past the signed range") << PlistValue::fromUnsigned(9223372036854775808ull);
        QTest::newRow("infinity") << PlistValue(INFINITY);
        // U+263A is outside ASCII, which forces the two-byte text form, and 40 units also need a
        // separate length.
        QTest::newRow("long UTF-16 text") << PlistValue(QString(40, QChar(0x263A)));
        // Half a pair has no valid UTF-8 form, so it survives only if the text is carried as plain
        // UTF-16 units.
        QTest::newRow("lone surrogate") << PlistValue(QString(QChar(0xD83D)));
        QTest::newRow("empty containers") << PlistValue(PlistArray{PlistValue(PlistArray{}), PlistValue(PlistDictionary())});
        // The texts all differ, so none can be shared: 300 of them and the array make 301 objects,
        // too many for one-byte references.
        PlistArray many;
        for (int i = 0; i < 300; ++i)
            many.append(PlistValue(u"item %1"_s.arg(i)));
        QTest::newRow("300 objects") << PlistValue(many);
        QTest::newRow("every kind") << sampleDictionary();
    }
    void roundTrip()
    {
        QFETCH(PlistValue, value);
        const QByteArray file = qm::binaryPropertyListData(value);
        QVERIFY(file.startsWith("bplist00"));
        QCOMPARE(readBack(file), value);
        // Also the form every reader of the program takes.
        const qm::Result<PlistValue> read = qm::readPropertyList(file);
        QVERIFY(read);
        QCOMPARE(*read, value);
    }

    // Objects and references in the fewest bytes: one byte numbers 255 objects, 256 need two.
    void smallestSizes_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("referenceSize");
        // The array counts as an object too, so the rows give 255 and 256 objects and sit on
        // either side of the switch.
        QTest::newRow("254 texts and the array") << 254 << 1;
        QTest::newRow("255 texts and the array") << 255 << 2;
    }
    void smallestSizes()
    {
        QFETCH(int, count);
        QFETCH(int, referenceSize);
        PlistArray texts;
        for (int i = 0; i < count; ++i)
            texts.append(PlistValue(u"t%1"_s.arg(i)));
        const QByteArray file = qm::binaryPropertyListData(PlistValue(texts));
        const Trailer trailer = trailerOf(file);
        QCOMPARE(trailer.objects, quint64(count + 1));
        QCOMPARE(trailer.referenceSize, referenceSize);
        // Objects lie before the offset table, so its position bounds each offset. In both rows
        // the texts alone take more than 255 bytes and far fewer than 65535, which makes the
        // expected width two.
        QCOMPARE(trailer.offsetSize, trailer.tableOffset > 0xFFFF ? 4 : trailer.tableOffset > 0xFF ? 2
                                                                                                   : 1);
        QCOMPARE(trailer.top, quint64(0));
        // The table and the 32 closing bytes must end the file exactly, with no padding between
        // them.
        QCOMPARE(quint64(file.size()), trailer.tableOffset + trailer.objects * quint64(trailer.offsetSize) + 32);
    }

    // Equal texts, numbers and data are written once; references to archive objects and containers
    // where they stand. Objects follow in depth-first order: the array, then its elements.
    void sharedValues()
    {
        const PlistValue list(PlistArray{PlistValue(u"OK"_s), PlistValue(u"OK"_s), PlistValue(7), PlistValue(7),
                                         PlistValue::fromUid(7), PlistValue::fromUid(7), PlistValue(PlistArray{}),
                                         PlistValue(PlistArray{})});
        const QByteArray file = qm::binaryPropertyListData(list);
        // The terms are the outer array, one "OK", one 7, two archive references and two empty
        // arrays, seven in all.
        QCOMPARE(trailerOf(file).objects, quint64(1 + 1 + 1 + 2 + 2));
        // Byte 8 follows the "bplist00" header. A8 marks an array of eight elements, and the next
        // eight bytes are object numbers: the repeated 01 and 02 show the sharing, while 03 to 06
        // are distinct. The array itself is object 0.
        QCOMPARE(file.mid(8, 1 + 8), QByteArray("\xA8\x01\x01\x02\x02\x03\x04\x05\x06", 9));
        QCOMPARE(readBack(file), list);
    }

    // A compiled nib read and written again reads as the same archive, here and in plistlib.
    void compiledNibThroughPlistlib()
    {
        QTemporaryDir dir;
        const QString source = qmtest::corpusPath(u"modern/adium-nib/Base.lproj/AppearancePrefs.nib/keyedobjects.nib"_s);
        const qm::Result<PlistValue> original = qm::readPropertyListFile(source);
        QVERIFY(original);
        const QByteArray written = qm::binaryPropertyListData(*original);
        QCOMPARE(readBack(written), *original);
        QVERIFY(written.size() < qm::readFile(source).value().size()); // equal texts are shared
        const QString copy = dir.filePath(u"keyedobjects.nib"_s);
        const QString sample = dir.filePath(u"sample.plist"_s);
        QVERIFY(qm::writeFileAtomically(copy, written));
        QVERIFY(qm::writeFileAtomically(sample, qm::binaryPropertyListData(sampleDictionary())));

        // With -c, argv[0] is not a path, so the nib, its copy and the sample arrive as 1, 2 and
        // 3. The sign of the negative zero needs copysign, because -0.0 == 0.0 is true in Python
        // as well.
        const QString script = uR"(
import math, plistlib, sys
a = plistlib.load(open(sys.argv[1], 'rb'))
b = plistlib.load(open(sys.argv[2], 'rb'))
assert a == b, 'the archives differ'
s = plistlib.load(open(sys.argv[3], 'rb'))
assert s['text'] == 'Fenêtre «ж» 😀' and s['ascii'] == 'Window', s
assert s['big'] == 18446744073709551615 and s['inner'] == {'zeta': -1, 'alpha': True}, s
assert s['numbers'][:5] == [0, 255, 256, 65536, 4294967296] and s['numbers'][5] == 0.5, s
assert math.copysign(1, s['numbers'][6]) == -1, s
assert s['when'].year == 1970 and s['bytes'] == b'\x7f' * 20, s
assert [u.data for u in s['references']] == [0, 300, 70000], s
print('ok')
)"_s;
        const qm::ChildProcess::Outcome python = qm::ChildProcess::run(u"python3"_s, {u"-c"_s, script, source, copy, sample});
        // A failed assert ends Python with a nonzero code and its message on standard error, which
        // becomes the text of this failure. The test needs python3 to be startable.
        QVERIFY2(python.exitCode == 0, python.standardError.constData());
        QCOMPARE(python.standardOutput, QByteArray("ok\n"));
    }
};

QM_TEST(PlistBinaryWriterTest)
#include "tst_plistbinarywriter.moc"
