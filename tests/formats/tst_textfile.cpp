/*
 * Pins how the bytes of a file become text. For general text a byte-order mark decides first, then
 * UTF-8 is tried, and what is not valid UTF-8 is read as MacRoman; the UTF-16 functions take
 * big-endian when there is no mark and give nothing for broken input. Rows write their bytes to a
 * fixture file, and where a function exists both for a path and for bytes, both are held to one
 * answer. The last test runs real files through the same functions.
 */
#include "tests/testsupport.h"

#include "platform/files.h"
#include "formats/textfile.h"

#include <QDir>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TextFileTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void readTextFileAtPath_data();
    void readTextFileAtPath();
    void macRomanIsThePlatformsTable_data();
    void macRomanIsThePlatformsTable();
    void stringFromUTF16DataFilePath_data();
    void stringFromUTF16DataFilePath();
    void badInputGivesNone_data();
    void badInputGivesNone();
    void folderOrNothingGivesNone_data();
    void folderOrNothingGivesNone();
    void corpusFilesAllRead();

private:
    QString writeFixture(const QByteArray &bytes);
    std::unique_ptr<QTemporaryDir> m_folder;
};

// Qt Test calls this before each data row. Assigning the new folder deletes the old one with its
// contents, so no row sees the fixture of another.
void TextFileTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

QString TextFileTest::writeFixture(const QByteArray &bytes)
{
    // The name is fixed, so a second call within one row replaces the first file. An empty path
    // means the write failed, and callers check for it.
    const QString path = m_folder->filePath(u"fixture.strings"_s);
    if (!qm::writeFileAtomically(path, bytes))
        return {};
    return path;
}

void TextFileTest::readTextFileAtPath_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    const QString greeting = u"\"Grüße\" = \"€ ✓ 𝄞\";\n"_s;
    QByteArray utf16le("\xFF\xFE", 2), utf16be("\xFE\xFF", 2);
    for (const QChar c : greeting) {
        // Each UTF-16 unit is split into its two bytes: the euro sign, 0x20AC, becomes AC 20
        // little-endian and 20 AC big-endian. The clef lies beyond 16 bits, so the loop meets it
        // as two units, D834 and DD1E, each split on its own.
        const char16_t u = c.unicode();
        utf16le.append(char(u & 0xFF)).append(char(u >> 8));
        utf16be.append(char(u >> 8)).append(char(u & 0xFF));
    }
    QTest::newRow("UTF-8") << greeting.toUtf8() << greeting;
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF") + greeting.toUtf8() << greeting;
    QTest::newRow("UTF-16 little-endian mark") << utf16le << greeting;
    QTest::newRow("UTF-16 big-endian mark") << utf16be << greeting;
    // The first mark is used up as the mark and the second stays as U+FEFF. The length is given
    // because of the zero byte before "A".
    QTest::newRow("UTF-16, a second mark is text") << QByteArray("\xFE\xFF\xFE\xFF\x00\x41", 6) << u"\uFEFFA"_s;
    QTest::newRow("MacRoman") << QByteArray("\"Caf\x8E\" = \"\xA5 \xDB \xF0\";")
                              << u"\"Café\" = \"• € \uF8FF\";"_s;
    QTest::newRow("Latin-1 is not guessed, MacRoman it is") << QByteArray("caf\xE9") << u"cafÈ"_s;
    // E2 82 is the start of a three-byte sequence. With its last byte gone the whole file is read
    // as MacRoman, where each of the two bytes is a character.
    QTest::newRow("UTF-8 cut off at the end falls to MacRoman") << QByteArray("a\xE2\x82") << u"a‚Ç"_s;
    QTest::newRow("encoded surrogate is not UTF-8") << QByteArray("\xED\xA0\x80") << u"Ì†Ä"_s;
    QTest::newRow("Windows line ends stay") << QByteArray("a\r\nb") << u"a\r\nb"_s;
}

void TextFileTest::readTextFileAtPath()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const QString path = writeFixture(bytes);
    QVERIFY(!path.isEmpty());

    QCOMPARE(qm::readTextFileAtPath(path), std::optional(text));
    QCOMPARE(qm::textFromFileData(bytes), std::optional(text));
}

void TextFileTest::macRomanIsThePlatformsTable_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("character");
    QTest::newRow("80") << 0x80 << 0x00C4;
    QTest::newRow("A5") << 0xA5 << 0x2022;
    QTest::newRow("BD") << 0xBD << 0x03A9;
    QTest::newRow("DB") << 0xDB << 0x20AC;
    QTest::newRow("DE") << 0xDE << 0xFB01;
    QTest::newRow("F0") << 0xF0 << 0xF8FF;
    QTest::newRow("FF") << 0xFF << 0x02C7;
}

void TextFileTest::macRomanIsThePlatformsTable()
{
    QFETCH(int, byte);
    QFETCH(int, character);
    QVERIFY(QStringDecoder("macintosh").isValid());
    // A single byte of 0x80 or above is never valid UTF-8, so each row is sure to reach the
    // MacRoman table.
    const auto text = qm::textFromFileData(QByteArray(1, char(byte)));
    QVERIFY(text);
    QCOMPARE(text->size(), 1);
    QCOMPARE(int(text->at(0).unicode()), character);
}

void TextFileTest::stringFromUTF16DataFilePath_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::optional<QString>>("text");
    const std::optional<QString> none;
    QTest::newRow("big-endian mark") << QByteArray("\xFE\xFF\x00H\x00i", 6) << std::optional(u"Hi"_s);
    QTest::newRow("little-endian mark") << QByteArray("\xFF\xFEH\x00i\x00", 6) << std::optional(u"Hi"_s);
    QTest::newRow("no mark: big-endian") << QByteArray("\x00H\x00i", 4) << std::optional(u"Hi"_s);
    QTest::newRow("surrogate pair") << QByteArray("\xD8\x34\xDD\x1E", 4) << std::optional(u"𝄞"_s);
    // A mark with nothing after it is an empty text, which differs from no text; a file without
    // any bytes gives none, as the "empty file" row of badInputGivesNone pins.
    QTest::newRow("mark only") << QByteArray("\xFE\xFF", 2) << std::optional(QString());
    QTest::newRow("odd byte count") << QByteArray("\xFE\xFF\x00H\x00", 5) << none;
    QTest::newRow("lone high surrogate") << QByteArray("\x00H\xD8\x34", 4) << none;
    QTest::newRow("lone low surrogate") << QByteArray("\xDD\x1E\x00H", 4) << none;
    // The odd length is what gets this refused: two letters such as "ab" would pass as the one
    // unit 0x6162.
    QTest::newRow("UTF-8 text of odd length") << QByteArray("abc") << none;
}

void TextFileTest::stringFromUTF16DataFilePath()
{
    QFETCH(QByteArray, bytes);
    QFETCH(std::optional<QString>, text);
    const QString path = writeFixture(bytes);
    QVERIFY(!path.isEmpty());

    QCOMPARE(qm::stringFromUTF16DataFilePath(path), text);
    QCOMPARE(qm::stringFromUTF16Data(bytes), text);
}

void TextFileTest::badInputGivesNone_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty file") << QByteArray();
    // Once a mark is seen there is no falling back: these bytes could be read as MacRoman, yet
    // readTextFileAtPath must give nothing too.
    QTest::newRow("mark then odd byte count") << QByteArray("\xFF\xFEH\x00i", 5);
    QTest::newRow("mark then lone surrogate") << QByteArray("\xFE\xFF\xDC\x00\x00H", 6);
    QTest::newRow("mark then cut-off pair") << QByteArray("\xFF\xFE\x34\xD8", 4);
}

void TextFileTest::badInputGivesNone()
{
    QFETCH(QByteArray, bytes);
    const QString path = writeFixture(bytes);
    QVERIFY(!path.isEmpty());

    QCOMPARE(qm::readTextFileAtPath(path), std::optional<QString>());
    QCOMPARE(qm::stringFromUTF16DataFilePath(path), std::optional<QString>());
}

void TextFileTest::folderOrNothingGivesNone_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("folder") << u"folder"_s;
    QTest::newRow("nothing") << u"missing.strings"_s;
    QTest::newRow("inside a missing folder") << u"missing/Localizable.strings"_s;
    QTest::newRow("empty path") << QString();
}

void TextFileTest::folderOrNothingGivesNone()
{
    QFETCH(QString, relative);
    // init has just made a fresh folder, so mkdir succeeds for each row; it returns false where
    // the folder already exists.
    QVERIFY(QDir(m_folder->path()).mkdir(u"folder"_s));
    // An empty name joined to the folder would name the folder itself and repeat the first row, so
    // the empty path is passed on as it is.
    const QString path = relative.isEmpty() ? QString() : m_folder->filePath(relative);

    QCOMPARE(qm::readTextFileAtPath(path), std::optional<QString>());
    QCOMPARE(qm::stringFromUTF16DataFilePath(path), std::optional<QString>());
}

void TextFileTest::corpusFilesAllRead()
{
    const QDir corpus(qmtest::corpusPath(u"strings"_s));
    const QStringList names = corpus.entryList(QDir::Files);
    QVERIFY(names.size() > 10);
    for (const QString &name : names) {
        const QString path = corpus.filePath(name);
        const auto text = qm::readTextFileAtPath(path);
        // A quote turns up in each strings file here, so text decoded in the wrong byte order is
        // noticed even though some text came back.
        QVERIFY2(text && text->contains(u'"'), qPrintable(name));
        QVERIFY2(!text->startsWith(QChar(0xFEFF)), qPrintable(name));
        const QByteArray bytes = *qm::readFile(path);
        // The two functions are compared just for files with a mark; without one the UTF-16
        // function would take UTF-8 bytes as big-endian units.
        if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
            QCOMPARE(qm::stringFromUTF16DataFilePath(path), text);
    }
    const auto german = qm::readTextFileAtPath(corpus.filePath(u"sparkle-framework-built-de-Sparkle.strings"_s));
    // The quote is the same byte in UTF-8 and MacRoman, so the check above cannot tell them apart;
    // an umlaut can.
    QVERIFY(german && german->contains(u"ü"_s));
}

QM_TEST(TextFileTest)
#include "tst_textfile.moc"
