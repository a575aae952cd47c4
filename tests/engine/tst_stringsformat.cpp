#include "engine/localizedstrings.h"
#include "engine/locfile.h"
#include "engine/stringsformat.h"
#include "formats/propertylist.h"
#include "formats/stringsfilewriter.h"
#include "tests/engine/notificationspy.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using qm::LocEntry;
using qm::LocFile;
using qm::Word;

namespace {

QString writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

QString wordOrNone(const Word &word)
{
    return word ? *word : u"<none>"_s;
}

// key|base|translation|done, with none written as <none>.
QStringList describe(const LocFile &file)
{
    QStringList rows;
    for (const LocEntry *entry : file.allEntries()) {
        rows.append(wordOrNone(entry->keyWord()) + u'|' + wordOrNone(entry->baseWord()) + u'|'
                    + wordOrNone(entry->localizedWord()) + u'|' + (entry->isDone() ? u"done"_s : u"todo"_s));
    }
    return rows;
}

QByteArray utf16(const QString &text, bool littleEndian)
{
    QByteArray bytes = littleEndian ? QByteArray("\xff\xfe") : QByteArray("\xfe\xff");
    for (QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xff);
        bytes += littleEndian ? QByteArray{&low, 1} + QByteArray{&high, 1} : QByteArray{&high, 1} + QByteArray{&low, 1};
    }
    return bytes;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class StringsFormatTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void reading_data();
    void reading();
    void unreadableSources_data();
    void unreadableSources();
    void binarySource();
    void propertyListInDisguise();
    void plistHeaderResource();
    void writtenFileHasOneLinePerPair();
    void typedTextsReadBackAsTyped();
    void infoPlistContributesNoPairs();
    void failedWriteIsAFailure();
    void corpusRoundTrip_data();
    void corpusRoundTrip();

private:
    std::unique_ptr<LocFile> read(const QByteArray &source, const QByteArray &previous = {},
                                  const QByteArray &dictionary = {}, const QString &name = u"Localizable.strings"_s);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void StringsFormatTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

std::unique_ptr<LocFile> StringsFormatTest::read(const QByteArray &source, const QByteArray &previous,
                                                 const QByteArray &dictionary, const QString &name)
{
    QDir(m_dir->path()).mkpath(u"src"_s);
    const QString path = writeBytes(m_dir->filePath(u"src/"_s + name), source);
    const QString previousPath = previous.isNull() ? QString() : writeBytes(m_dir->filePath(u"previous.strings"_s), previous);
    const QString dictionaryPath = dictionary.isNull() ? QString() : writeBytes(m_dir->filePath(u"dict.strings"_s), dictionary);
    qm::FormatEnvironment environment;
    environment.plistHeader = qm::plistHeader();
    return LocFile::initWithPath(path, dictionaryPath, previousPath, environment);
}

void StringsFormatTest::reading_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("previous");
    QTest::addColumn<QByteArray>("dictionary");
    QTest::addColumn<QStringList>("expected");
    const QByteArray none;

    QTest::newRow("comments and empty lines passed over")
        << QByteArray("/* c */\n\n\"a\" = \"A\";\n// x\n\"b\" = \"B\";\n") << none << none
        << QStringList{u"a|A|A|todo"_s, u"b|B|B|todo"_s};
    QTest::newRow("spaces around the equals sign")
        << QByteArray("\"a\"=\"A\";\n\"b\" =\"B\";\n\"c\"= \"C\";\n\"d\" = \"D\";\n") << none << none
        << QStringList{u"a|A|A|todo"_s, u"b|B|B|todo"_s, u"c|C|C|todo"_s, u"d|D|D|todo"_s};
    QTest::newRow("comment line that looks like a pair") << QByteArray("/* \"x\" = \"y\"; */\n") << none << none
                                                         << QStringList{u"x|y|y|todo"_s};
    QTest::newRow("lines that almost are pairs")
        << QByteArray("\"a\" = \"A\"\n\"b\" \"B\";\na = b;\n\"c\" = C;\n\"d\" = \"D\";\n") << none << none
        << QStringList{u"d|D|D|todo"_s};
    QTest::newRow("pair over two lines passed over") << QByteArray("\"a\" =\n\"A\";\n") << none << none << QStringList();
    QTest::newRow("previous version by key") << QByteArray("\"greet\" = \"Hello\";\n")
                                             << QByteArray("\"greet\" = \"Bonjour\";\n") << none
                                             << QStringList{u"greet|Hello|Bonjour|done"_s};
    QTest::newRow("previous version wins over dictionary")
        << QByteArray("\"greet\" = \"Hello\";\n") << QByteArray("\"greet\" = \"Bonjour\";\n")
        << QByteArray("\"Hello\" = \"Salut\";\n") << QStringList{u"greet|Hello|Bonjour|done"_s};
    QTest::newRow("dictionary by base text") << QByteArray("\"greet\" = \"Hello\";\n\"x\" = \"Other\";\n") << none
                                             << QByteArray("\"Hello\" = \"Salut\";\n")
                                             << QStringList{u"greet|Hello|Salut|done"_s, u"x|Other|Other|todo"_s};
    QTest::newRow("found translation equal to the base") << QByteArray("\"ok\" = \"OK\";\n") << none
                                                         << QByteArray("\"OK\" = \"OK\";\n")
                                                         << QStringList{u"ok|OK|OK|done"_s};
    QTest::newRow("escaped line break in the key")
        << QByteArray("\"Hello\\nWorld\" = \"Hello\\nWorld\";\n") << QByteArray("\"Hello\\nWorld\" = \"Bonjour\\nMonde\";\n")
        << none << QStringList{u"Hello\\nWorld|Hello\\nWorld|Bonjour\\nMonde|done"_s};
    QTest::newRow("escaped quote in the key") << QByteArray("\"say \\\"hi\\\"\" = \"Hi\";\n")
                                              << QByteArray("\"say \\\"hi\\\"\" = \"Salut\";\n") << none
                                              << QStringList{u"say \\\"hi\\\"|Hi|Salut|done"_s};
    QTest::newRow("dictionary matches the text as read")
        << QByteArray("\"k\" = \"a \\\"b\\\"\";\n") << none << QByteArray("\"a \\\"b\\\"\" = \"x\";\n")
        << QStringList{u"k|a \\\"b\\\"|x|done"_s};
    QTest::newRow("empty value") << QByteArray("\"Title\" = \"\";\n") << QByteArray("\"Other\" = \"x\";\n") << none
                                 << QStringList{u"Title||<none>|done"_s};
    QTest::newRow("empty value translated") << QByteArray("\"Title\" = \"\";\n") << QByteArray("\"Title\" = \"Titel\";\n")
                                            << none << QStringList{u"Title||Titel|done"_s};
    QTest::newRow("quote before a semicolon") << QByteArray("\"k\" = \"a\\\";b\";\n") << none << none
                                              << QStringList{u"k|a\\\";b|a\\\";b|todo"_s};
    QTest::newRow("unquoted key") << QByteArray("CFBundleName = \"Growl\";\n") << none << none
                                  << QStringList{u"CFBundleName|Growl|Growl|todo"_s};
    QTest::newRow("comment after the pair") << QByteArray("\"-9800\" = \"Error\"; // x\n") << none << none
                                            << QStringList{u"-9800|Error|Error|todo"_s};
    QTest::newRow("windows line ends") << QByteArray("\"a\" = \"A\";\r\n\"b\" = \"B\";\r\n") << none << none
                                       << QStringList{u"a|A|A|todo"_s, u"b|B|B|todo"_s};
    QTest::newRow("classic line ends") << QByteArray("\"a\" = \"A\";\r\"b\" = \"B\";") << none << none
                                       << QStringList{u"a|A|A|todo"_s, u"b|B|B|todo"_s};
    const QString text = u"/* Ä */\r\n\"a\" = \"Ä\";\r\n\"b\" = \"日本\";\r\n"_s;
    const QStringList expected{u"a|Ä|Ä|todo"_s, u"b|日本|日本|todo"_s};
    QTest::newRow("UTF-16 little-endian") << utf16(text, true) << none << none << expected;
    QTest::newRow("UTF-16 big-endian") << utf16(text, false) << none << none << expected;
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xef\xbb\xbf") + text.toUtf8() << none << none << expected;
    QTest::newRow("MacRoman") << QByteArray("\"a\" = \"\x8a\";\n") << none << none << QStringList{u"a|ä|ä|todo"_s};
    QTest::newRow("unreadable maps give no translations")
        << QByteArray("\"a\" = \"A\";\n") << QByteArray("not { a list") << QByteArray("\x00\x01", 2)
        << QStringList{u"a|A|A|todo"_s};
}

void StringsFormatTest::reading()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, previous);
    QFETCH(QByteArray, dictionary);
    NotificationSpy spy(LocFile::finishReadingFileNotification());
    const std::unique_ptr<LocFile> file = read(source, previous, dictionary);
    QVERIFY(file);
    QTEST(describe(*file), "expected");
    QCOMPARE(spy.count(), 1);
    QCOMPARE(file->entries(), file->allEntries());
    QCOMPARE(file->initError().isEmpty(), !file->allEntries().isEmpty());
}

void StringsFormatTest::unreadableSources_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::newRow("empty file") << QByteArray("");
    QTest::newRow("no pairs") << QByteArray("/* nothing */\n// here\n");
    QTest::newRow("byte-order mark and no UTF-16") << QByteArray("\xff\xfe\x00\xd8", 4);
    QTest::newRow("missing file") << QByteArray();
}

void StringsFormatTest::unreadableSources()
{
    QFETCH(QByteArray, source);
    NotificationSpy spy(LocFile::finishReadingFileNotification());
    std::unique_ptr<LocFile> file;
    if (source.isNull())
        file = LocFile::initWithPath(m_dir->filePath(u"Missing.strings"_s), {}, {}, {});
    else
        file = read(source);
    QVERIFY(file);
    QVERIFY(file->allEntries().isEmpty());
    QCOMPARE(file->status(), u"0/0"_s);
    QCOMPARE(file->color(), qm::StatusColor::Black);
    QVERIFY(!file->initError().isEmpty());
    QCOMPARE(spy.count(), 1);
}

void StringsFormatTest::binarySource()
{
    const QByteArray source = readAll(qmtest::testDataPath(u"engine/binary/Localizable.strings"_s));
    QVERIFY(source.startsWith("bplist00"));
    const std::unique_ptr<LocFile> file =
        read(source, QByteArray("\"Title\" = \"Ouvrir\";\n\"Lines\" = \"un\\ndeux\";\n"), QByteArray("\"say \\\"hi\\\"\" = \"x\";"));
    QVERIFY(file);
    QCOMPARE(describe(*file), (QStringList{u"Title|Open|Ouvrir|done"_s, u"Quote|say \\\"hi\\\"|x|done"_s,
                                           u"Lines|one\\ntwo|un\\ndeux|done"_s, u"Empty||<none>|done"_s}));
    QVERIFY(file->initError().isEmpty());

    const QString out = m_dir->filePath(u"out"_s);
    QVERIFY(QDir().mkpath(out));
    const qm::Result<qm::PlistDictionary> pairs = file->makeLocalizedFileAt(out);
    QVERIFY(pairs.ok());
    const QByteArray written = readAll(QDir(out).filePath(u"Localizable.strings"_s));
    QCOMPARE(written, QByteArray("\"Title\" = \"Ouvrir\";\n\"Quote\" = \"x\";\n\"Lines\" = \"un\\ndeux\";\n"
                                 "\"Empty\" = \"\";\n"));
    QCOMPARE(pairs->string(u"Quote"_s), u"x"_s);
    QCOMPARE(pairs->string(u"Lines"_s), u"un\ndeux"_s);
}

void StringsFormatTest::propertyListInDisguise()
{
    const QByteArray xml = readAll(qmtest::corpusPath(u"strings/growl-UninstallGrowl-German-Localizable.strings"_s));
    QVERIFY(xml.startsWith(qm::plistHeader().toUtf8()));
    NotificationSpy spy(LocFile::finishReadingFileNotification());
    const std::unique_ptr<LocFile> file = read(xml);
    QVERIFY(file);
    QCOMPARE(spy.count(), 1);
    QVERIFY(!file->allEntries().isEmpty());
    for (const LocEntry *entry : file->allEntries())
        QVERIFY2(!entry->entry().startsWith(u"/*"), qPrintable(entry->entry()));

    // Without the header text the same file is read line by line and has no pairs.
    const QString path = writeBytes(m_dir->filePath(u"Plain.strings"_s), xml);
    const std::unique_ptr<LocFile> lines = LocFile::initWithPath(path, {}, {}, {});
    QVERIFY(lines->allEntries().isEmpty());
}

void StringsFormatTest::plistHeaderResource()
{
    QCOMPARE(qm::plistHeader(), u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s);
    QCOMPARE(qm::localizedString(u"No such text"_s), u"No such text"_s);
}

void StringsFormatTest::writtenFileHasOneLinePerPair()
{
    QByteArray source = "/* Header */\n\n";
    QByteArray expected;
    for (int i = 0; i < 10; ++i) {
        source += "// comment " + QByteArray::number(i) + "\n\"key" + QByteArray::number(i) + "\" = \"Text "
                  + QByteArray::number(i) + "\";\n\n";
        expected += "\"key" + QByteArray::number(i) + "\" = \""
                    + (i == 3 ? QByteArray("Texte 3") : "Text " + QByteArray::number(i)) + "\";\n";
    }
    const std::unique_ptr<LocFile> file = read(source, QByteArray("\"key3\" = \"Texte 3\";"));
    QCOMPARE(file->allEntries().size(), 10);
    const QString out = m_dir->filePath(u"out"_s);
    QVERIFY(QDir().mkpath(out));
    const qm::Result<qm::PlistDictionary> pairs = file->makeLocalizedFileAt(out);
    QVERIFY(pairs.ok());
    QCOMPARE(readAll(QDir(out).filePath(u"Localizable.strings"_s)), expected);
    QCOMPARE(pairs->size(), 10);
    QCOMPARE(pairs->keys().first(), u"key0"_s);
    QCOMPARE(pairs->string(u"key3"_s), u"Texte 3"_s);
    QCOMPARE(pairs->string(u"key4"_s), u"Text 4"_s);
}

void StringsFormatTest::typedTextsReadBackAsTyped()
{
    const std::unique_ptr<LocFile> file = read("\"a\" = \"A\";\n\"b\" = \"B\";\n\"c\" = \"C\";\n");
    const QStringList typed{u"two\nlines"_s, u"quote\"; semicolon"_s, u"say \"hi\""_s};
    for (qsizetype i = 0; i < typed.size(); ++i)
        file->allEntries().at(i)->setLocalizedWord(typed.at(i));
    const QString out = m_dir->filePath(u"out"_s);
    QVERIFY(QDir().mkpath(out));
    const qm::Result<qm::PlistDictionary> pairs = file->makeLocalizedFileAt(out);
    QVERIFY(pairs.ok());
    QCOMPARE(pairs->string(u"a"_s), typed.at(0));
    QCOMPARE(pairs->string(u"b"_s), typed.at(1));
    QCOMPARE(pairs->string(u"c"_s), typed.at(2));
    QCOMPARE(readAll(QDir(out).filePath(u"Localizable.strings"_s)).count('\n'), 3);
}

void StringsFormatTest::infoPlistContributesNoPairs()
{
    const std::unique_ptr<LocFile> file = read("CFBundleName = \"Growl\";\n", {}, {}, u"InfoPlist.strings"_s);
    const QString out = m_dir->filePath(u"out"_s);
    QVERIFY(QDir().mkpath(out));
    const qm::Result<qm::PlistDictionary> pairs = file->makeLocalizedFileAt(out);
    QVERIFY(pairs.ok());
    QVERIFY(pairs->isEmpty());
    QCOMPARE(readAll(QDir(out).filePath(u"InfoPlist.strings"_s)), QByteArray("\"CFBundleName\" = \"Growl\";\n"));
}

void StringsFormatTest::failedWriteIsAFailure()
{
    const std::unique_ptr<LocFile> file = read("\"a\" = \"A\";\n");
    const QString missing = m_dir->filePath(u"no/such/folder"_s);
    const qm::Result<qm::PlistDictionary> pairs = file->makeLocalizedFileAt(missing);
    QVERIFY(!pairs.ok());
    QCOMPARE(pairs.failure().kind, qm::Failure::Kind::Unwritable);
    QVERIFY(!QFile::exists(QDir(missing).filePath(u"Localizable.strings"_s)));
}

void StringsFormatTest::corpusRoundTrip_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("otherLanguage");
    const QHash<QString, QString> siblings{
        {u"quicksilver-en-Localizable.strings"_s, u"quicksilver-de-Localizable.strings"_s},
        {u"quicksilver-de-Localizable.strings"_s, u"quicksilver-en-Localizable.strings"_s},
        {u"sparkle-Base-Sparkle.strings"_s, u"sparkle-framework-built-de-Sparkle.strings"_s},
        {u"sparkle-framework-built-de-Sparkle.strings"_s, u"sparkle-Base-Sparkle.strings"_s},
        {u"growl-de-InfoPlist.strings"_s, u"growl-SampleDisplay-en-InfoPlist.strings"_s},
    };
    const QDir corpus(qmtest::corpusPath(u"strings"_s));
    const QStringList names = corpus.entryList({u"*.strings"_s}, QDir::Files, QDir::Name);
    QVERIFY(names.size() >= 19);
    for (const QString &name : names) {
        // Property lists in disguise are read and written by the property-list format.
        if (readAll(corpus.filePath(name)).startsWith("<?xml"))
            continue;
        QTest::newRow(qPrintable(name)) << corpus.filePath(name)
                                        << (siblings.contains(name) ? corpus.filePath(siblings.value(name)) : QString());
    }
}

// Every source key of a real file comes out with its expected translation: from the previous version
// (half of the keys, the other language's text where it has one), from the dictionary (the other half,
// by base text) or the base text itself.
void StringsFormatTest::corpusRoundTrip()
{
    QFETCH(QString, source);
    QFETCH(QString, otherLanguage);
    const std::optional<qm::PlistDictionary> base = qm::dictionaryWithContentsOfFile(source);
    QVERIFY(base);
    const qm::PlistDictionary other = otherLanguage.isEmpty()
                                          ? qm::PlistDictionary()
                                          : qm::dictionaryWithContentsOfFile(otherLanguage).value_or(qm::PlistDictionary());
    qm::PlistDictionary previous;
    qm::PlistDictionary dictionary;
    for (qsizetype i = 0; i < base->size(); ++i) {
        const auto &[key, value] = base->at(i);
        const QString translation = other.contains(key) ? other.string(key) : u"«"_s + value.toString() + u"»"_s;
        if (i % 2 == 0)
            previous.insert(key, translation);
        else
            dictionary.insert(value.toString(), translation);
    }
    const QString previousPath = m_dir->filePath(u"previous.strings"_s);
    const QString dictionaryPath = m_dir->filePath(u"dictionary.strings"_s);
    QVERIFY(qm::writeToStringsFile(previous, previousPath, true).ok());
    QVERIFY(qm::writeToStringsFile(dictionary, dictionaryPath, true).ok());
    // The dictionary file as the reader sees it.
    const qm::PlistDictionary dictionaryRead = qm::dictionaryWithContentsOfFile(dictionaryPath).value_or(qm::PlistDictionary());

    qm::FormatEnvironment environment;
    environment.plistHeader = qm::plistHeader();
    const std::unique_ptr<LocFile> file = LocFile::initWithPath(source, dictionaryPath, previousPath, environment);
    QVERIFY(file);
    QVERIFY(file->initError().isEmpty());
    QVERIFY(file->allEntries().size() >= base->size());

    const QString out = m_dir->filePath(u"out"_s);
    QVERIFY(QDir().mkpath(out));
    const qm::Result<qm::PlistDictionary> pairs = file->makeLocalizedFileAt(out);
    QVERIFY(pairs.ok());
    const QString writtenPath = QDir(out).filePath(QFileInfo(source).fileName());
    const std::optional<qm::PlistDictionary> written = qm::dictionaryWithContentsOfFile(writtenPath);
    QVERIFY(written);
    QCOMPARE(readAll(writtenPath).left(3) == "\xef\xbb\xbf", false);
    const bool infoPlist = QFileInfo(source).fileName() == u"InfoPlist.strings";
    if (!infoPlist)
        QCOMPARE(*pairs, *written);

    // Source keys in source order: they are a subsequence of the written keys.
    const QStringList writtenKeys = written->keys();
    qsizetype at = 0;
    for (qsizetype i = 0; i < base->size(); ++i) {
        const auto &[key, value] = base->at(i);
        const qsizetype found = writtenKeys.indexOf(key, at);
        QVERIFY2(found >= 0, qPrintable(u"key out of order or missing: "_s + key));
        at = found + 1;
        QString expected = value.toString();
        // Both look-ups undo the line's escapes: every text is found as the maps hold it.
        if (previous.contains(key))
            expected = previous.string(key);
        else if (dictionaryRead.contains(value.toString()))
            expected = dictionaryRead.string(value.toString());
        QVERIFY2(written->string(key) == expected,
                 qPrintable(key + u": "_s + written->string(key) + u" instead of "_s + expected));
    }
}

QM_TEST(StringsFormatTest)
#include "tst_stringsformat.moc"
