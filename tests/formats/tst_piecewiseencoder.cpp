/*
 * Feeds generated text line by line into an encoder that turns it into bytes in pieces, and holds
 * the result against the same text encoded in one go. Text is appended to text(), encodeWhenFull
 * is called between appends, and takeBytes collects the bytes at the end. The same awkward lines
 * then serve as values of a large map, whose strings-file data must equal its string form in
 * UTF-8.
 */
#include "formats/piecewiseencoder.h"
#include "formats/plistvalue.h"
#include "formats/stringsfilewriter.h"
#include "formats/textfile.h"
#include "tests/testsupport.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Lines long enough to fill many pieces, holding characters of one, two, three and four bytes, and
// the lone surrogates that only the whole text's conversion decides how to write.
QString lineNumber(int i)
{
    // The closing 0 ends the view, so QStringView(loneHigh) is one unit long.
    static const char16_t loneHigh[] = {0xD83D, 0};
    static const char16_t loneLow[] = {0xDE00, 0};
    QString line = u"\"key."_s + QString::number(i) + u"\" = \"caf\u00e9 \u958b\u304f \U0001F600"_s;
    if (i % 97 == 0)
        line += QStringView(loneHigh);
    if (i % 89 == 0)
        line += QStringView(loneLow);
    return line + u"\";\n"_s;
}

} // namespace

// A text encoded a piece at a time gives exactly the bytes of the whole text encoded at once.
class PiecewiseEncoderTest : public QObject {
    Q_OBJECT
private slots:
    void piecesEncodeAsTheWhole_data();
    void piecesEncodeAsTheWhole();
    void lastLineBreakAcrossPieces();
    void stringsFileDataIsTheStringEncoded();
};

void PiecewiseEncoderTest::piecesEncodeAsTheWhole_data()
{
    QTest::addColumn<qm::TextEncoding>("encoding");
    QTest::addColumn<int>("lines");
    for (int lines : {0, 1, 20'000}) {
        QTest::addRow("UTF-8, %d lines", lines) << qm::TextEncoding::Utf8 << lines;
        QTest::addRow("UTF-16 LE, %d lines", lines) << qm::TextEncoding::Utf16LittleEndian << lines;
        QTest::addRow("UTF-16 BE, %d lines", lines) << qm::TextEncoding::Utf16BigEndian << lines;
    }
}

void PiecewiseEncoderTest::piecesEncodeAsTheWhole()
{
    QFETCH(qm::TextEncoding, encoding);
    QFETCH(int, lines);
    QString whole;
    qm::PiecewiseEncoder encoder(encoding, 16);
    for (int i = 0; i < lines; ++i) {
        const QString line = lineNumber(i);
        whole += line;
        encoder.text() += line;
        encoder.encodeWhenFull();
    }
    QCOMPARE(encoder.isEmpty(), lines == 0);
    const QByteArray bytes = encoder.takeBytes();
    QCOMPARE(bytes.size(), qm::encodedText(whole, encoding).size());
    QVERIFY(bytes == qm::encodedText(whole, encoding));
}

void PiecewiseEncoderTest::lastLineBreakAcrossPieces()
{
    qm::PiecewiseEncoder encoder(qm::TextEncoding::Utf8, 0);
    QVERIFY(!encoder.endsWithLineBreak());
    // Each line is 11 units, so the loop stops at 9091 lines, 100,001 units, and a single
    // encodeWhenFull has to empty them.
    while (encoder.text().size() < 100'000)
        encoder.text() += u"\"a\" = \"\u00e9\";\n"_s;
    encoder.encodeWhenFull();
    QVERIFY(encoder.text().isEmpty()); // all of it went into the bytes
    // With text() empty, the answer must come from the bytes already encoded.
    QVERIFY(encoder.endsWithLineBreak());
    encoder.text() += u"\"b\" = \"c\";"_s;
    QVERIFY(!encoder.endsWithLineBreak());
    encoder.text() += u"\r"_s;
    QVERIFY(encoder.endsWithLineBreak());
}

void PiecewiseEncoderTest::stringsFileDataIsTheStringEncoded()
{
    QList<qm::PlistDictionary::Entry> entries;
    for (int i = 0; i < 20'000; ++i)
        entries.emplaceBack(u"key "_s + QString::number(i), qm::PlistValue(lineNumber(i)));
    // A value that is not a string: the writer leaves the whole entry out.
    entries.emplaceBack(u"a number"_s, qm::PlistValue(qint64(5)));
    const qm::PlistDictionary map = qm::PlistDictionary::fromEntries(std::move(entries));
    QVERIFY(qm::stringsFileStyleData(map) == qm::stringsFileStyleString(map).toUtf8());
    QVERIFY(!qm::stringsFileStyleString(map).contains(u"a number"_s));
}

QM_TEST(PiecewiseEncoderTest)
#include "tst_piecewiseencoder.moc"
