/*
 * Puts strings-file texts through reading, translating and writing, and checks the result at each
 * stage. A test's bytes go to a temporary folder, LocFile::initWithPath() reads them with an
 * optional previous version and dictionary, and the entries are compared as flat text rows.
 * makeLocalizedFileAt() then writes a localized file into a separate folder; tests compare its
 * bytes or parse it again, and look at the base text -> translation pairs it returns.
 * Property-list readers serve as the independent yardstick. The tests share only the temporary
 * folder, which init() must have made before a test body runs.
 */
#include "engine/localizedstrings.h"
#include "engine/locarchiving.h"
#include "engine/locfile.h"
#include "engine/stringsformat.h"
#include "formats/plisttextreader.h"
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

// Gives back the path so that a call can be passed on directly as an input. A file that can't be
// opened or a short write gives a null string.
QString writeBytes(const QString &path, const QByteArray &bytes)
{
    // Closed by its destructor on return, so the bytes are out of the buffer before a reader opens
    // the same path.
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
        // The words appear as the entry holds them, escapes included, so a line break in a strings
        // file shows here as a backslash and an n.
        rows.append(wordOrNone(entry->keyWord()) + u'|' + wordOrNone(entry->baseWord()) + u'|'
                    + wordOrNone(entry->localizedWord()) + u'|' + (entry->isDone() ? u"done"_s : u"todo"_s));
    }
    return rows;
}

// Encodes by hand, mark first, so that the expected bytes don't depend on an encoder. A QChar is
// one UTF-16 code unit, so a character beyond the basic plane passes through as its two
// surrogates. Ä, U+00C4, becomes C4 00 in little-endian order and 00 C4 in big-endian order.
QByteArray utf16(const QString &text, bool littleEndian)
{
    QByteArray bytes = littleEndian ? QByteArray("\xff\xfe") : QByteArray("\xfe\xff");
    for (QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xff);
        // The length of 1 is needed: each pointer leads to a single char with no terminator, and
        // the high byte of Latin text is zero, which would otherwise read as an empty string.
        bytes += littleEndian ? QByteArray{&low, 1} + QByteArray{&high, 1} : QByteArray{&high, 1} + QByteArray{&low, 1};
    }
    return bytes;
}

// An absent word gives an empty string, so rows built with this can't tell the two apart;
// describe() can.
QString unescaped(const Word &word)
{
    return qm::unescapeStringsText(word.value_or(QString()));
}

// key=value of every entry, escapes undone.
QStringList pairsOf(const LocFile &file)
{
    QStringList pairs;
    // Only the key needs its escapes undone, as baseText() gives the plain text where baseWord()
    // gives the escaped one.
    for (const LocEntry *entry : file.allEntries())
        pairs.append(unescaped(entry->keyWord()) + u'=' + entry->baseText().value_or(QString()));
    return pairs;
}

// The counterpart for parsed maps, in the same key=value form and in the map's own order, so that
// both lists can be compared directly.
QStringList pairsOf(const qm::PlistDictionary &map)
{
    QStringList pairs;
    for (const auto &[key, value] : map) {
        // Arrays and other non-string values have no counterpart among the entries. In the "map in
        // braces" row, b = (x, y) is dropped and a and c remain.
        if (value.isString())
            pairs.append(key + u'=' + value.text());
    }
    return pairs;
}

// A file that can't be opened reads as empty, the same as an empty file. Comparing with non-empty
// bytes therefore also proves that the file was written.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test finds the private slots by name: X_data() fills the table once, then X() runs for each
// row with init() before it. A _data slot runs ahead of init(), so it must not use m_dir; the
// corpus tables take their paths from qmtest instead.
class StringsFormatTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void reading_data();
    void reading();
    void layouts_data();
    void layouts();
    void corpusPairs_data();
    void corpusPairs();
    void comments_data();
    void comments();
    void entriesAsIfTranslatedAfterwards_data();
    void entriesAsIfTranslatedAfterwards();
    void unreadableSources_data();
    void unreadableSources();
    void binarySource();
    void propertyListInDisguise();
    void plistHeaderResource();
    void writtenFileIsTheSourceWithItsTranslations();
    void commentOnlyFileWrittenAsSuch();
    void obsoleteKeysKept();
    void unparsableInputsReported();
    void utf16PreviousKeepsItsEncoding_data();
    void utf16PreviousKeepsItsEncoding();
    void typedTextsReadBackAsTyped();
    void infoPlistContributesNoPairs();
    void failedWriteIsAFailure();
    void corpusRoundTrip_data();
    void corpusRoundTrip();
    void iinaRoundTrip_data();
    void iinaRoundTrip();

private:
    // Writes the inputs to m_dir and reads them as one LocFile. The name matters to tests about
    // InfoPlist.strings, because the output takes the source's file name.
    std::unique_ptr<LocFile> read(const QByteArray &source, const QByteArray &previous = {},
                                  const QByteArray &dictionary = {}, const QString &name = u"Localizable.strings"_s);
    // The folder the localized files go to.
    QString outFolder() const
    {
        // The folder has to exist before makeLocalizedFileAt() is called: failedWriteIsAFailure()
        // expects a failure for one that doesn't. mkpath() also succeeds when the folder is
        // already there, so repeated calls give the same path.
        const QString out = m_dir->filePath(u"out"_s);
        return QDir().mkpath(out) ? out : QString();
    }
    // Owns the folder on disk: destroying or replacing the object removes the folder with its
    // contents, so paths into it are good for one test row only.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// A new folder for each row keeps one row's previous.strings or output from being picked up by the
// next.
void StringsFormatTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

std::unique_ptr<LocFile> StringsFormatTest::read(const QByteArray &source, const QByteArray &previous,
                                                 const QByteArray &dictionary, const QString &name)
{
    // The source gets a folder of its own because the localized file has the same name; written
    // beside it, the output would replace the source.
    QDir(m_dir->path()).mkpath(u"src"_s);
    const QString path = writeBytes(m_dir->filePath(u"src/"_s + name), source);
    // Null and empty differ here. A null array, the default, means no such input and passes an
    // empty path; an empty but non-null array would write an empty file and pass its path.
    const QString previousPath = previous.isNull() ? QString() : writeBytes(m_dir->filePath(u"previous.strings"_s), previous);
    const QString dictionaryPath = dictionary.isNull() ? QString() : writeBytes(m_dir->filePath(u"dict.strings"_s), dictionary);
    qm::FormatEnvironment environment;
    // The header text is what lets a .strings file holding an XML property list be recognised;
    // propertyListInDisguise() shows the same bytes failing as text without it.
    environment.plistHeader = qm::plistHeader();
    return LocFile::initWithPath(path, dictionaryPath, previousPath, environment);
}

// Each expected row is in the form of describe(). They settle the order of look-up: the previous
// version by key, the dictionary by base text, the dictionary by key, and last the base text
// itself, which leaves the entry to do.
void StringsFormatTest::reading_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("previous");
    QTest::addColumn<QByteArray>("dictionary");
    QTest::addColumn<QStringList>("expected");
    // A null array, so read() passes no path for that input.
    const QByteArray none;

    QTest::newRow("comments and empty lines passed over")
        << QByteArray("/* c */\n\n\"a\" = \"A\";\n// x\n\"b\" = \"B\";\n") << none << none
        << QStringList{u"a|A|A|todo"_s, u"b|B|B|todo"_s};
    QTest::newRow("previous version by key") << QByteArray("\"greet\" = \"Hello\";\n")
                                             << QByteArray("\"greet\" = \"Bonjour\";\n") << none
                                             << QStringList{u"greet|Hello|Bonjour|done"_s};
    // Both inputs have an answer for the same entry: Bonjour by key and Salut by base text. The
    // previous version is taken.
    QTest::newRow("previous version wins over dictionary")
        << QByteArray("\"greet\" = \"Hello\";\n") << QByteArray("\"greet\" = \"Bonjour\";\n")
        << QByteArray("\"Hello\" = \"Salut\";\n") << QStringList{u"greet|Hello|Bonjour|done"_s};
    // The second entry finds nothing, so it shows its own base text and stays to do, while the
    // first is done.
    QTest::newRow("dictionary by base text") << QByteArray("\"greet\" = \"Hello\";\n\"x\" = \"Other\";\n") << none
                                             << QByteArray("\"Hello\" = \"Salut\";\n")
                                             << QStringList{u"greet|Hello|Salut|done"_s, u"x|Other|Other|todo"_s};
    QTest::newRow("dictionary by key, as dictionaries were written before")
        << QByteArray("\"greet\" = \"Hello\";\n") << none << QByteArray("\"greet\" = \"Salut\";\n")
        << QStringList{u"greet|Hello|Salut|done"_s};
    // Here the dictionary holds both greet and Hello. The entry under Hello wins, so Faux is not
    // used although its key matches exactly.
    QTest::newRow("dictionary by base text before the key")
        << QByteArray("\"greet\" = \"Hello\";\n") << none << QByteArray("\"greet\" = \"Faux\";\n\"Hello\" = \"Salut\";\n")
        << QStringList{u"greet|Hello|Salut|done"_s};
    QTest::newRow("found translation equal to the base") << QByteArray("\"ok\" = \"OK\";\n") << none
                                                         << QByteArray("\"OK\" = \"OK\";\n")
                                                         << QStringList{u"ok|OK|OK|done"_s};
    // The file holds a backslash and an n, not a line break, and the entry's words keep those two
    // characters.
    QTest::newRow("escaped line break in the key")
        << QByteArray("\"Hello\\nWorld\" = \"Hello\\nWorld\";\n") << QByteArray("\"Hello\\nWorld\" = \"Bonjour\\nMonde\";\n")
        << none << QStringList{u"Hello\\nWorld|Hello\\nWorld|Bonjour\\nMonde|done"_s};
    QTest::newRow("escaped quote in the key") << QByteArray("\"say \\\"hi\\\"\" = \"Hi\";\n")
                                              << QByteArray("\"say \\\"hi\\\"\" = \"Salut\";\n") << none
                                              << QStringList{u"say \\\"hi\\\"|Hi|Salut|done"_s};
    QTest::newRow("dictionary matches the text as read")
        << QByteArray("\"k\" = \"a \\\"b\\\"\";\n") << none << QByteArray("\"a \\\"b\\\"\" = \"x\";\n")
        << QStringList{u"k|a \\\"b\\\"|x|done"_s};
    // The previous version exists but lacks the key, so there is no translated word. The entry is
    // done all the same, as an empty text leaves nothing to translate.
    QTest::newRow("empty value") << QByteArray("\"Title\" = \"\";\n") << QByteArray("\"Other\" = \"x\";\n") << none
                                 << QStringList{u"Title||<none>|done"_s};
    QTest::newRow("empty value translated") << QByteArray("\"Title\" = \"\";\n") << QByteArray("\"Title\" = \"Titel\";\n")
                                            << none << QStringList{u"Title||Titel|done"_s};
    // The value is a\";b: the escaped quote doesn't close it, so the semicolon after that quote is
    // part of the text and not the end of the pair.
    QTest::newRow("quote before a semicolon") << QByteArray("\"k\" = \"a\\\";b\";\n") << none << none
                                              << QStringList{u"k|a\\\";b|a\\\";b|todo"_s};
    QTest::newRow("unquoted key") << QByteArray("CFBundleName = \"Growl\";\n") << none << none
                                  << QStringList{u"CFBundleName|Growl|Growl|todo"_s};
    // One text in three encodings must give identical entries. It mixes Ä, which takes two bytes
    // in UTF-8, with characters that take three, and uses CR LF line ends.
    const QString text = u"/* Ä */\r\n\"a\" = \"Ä\";\r\n\"b\" = \"日本\";\r\n"_s;
    const QStringList expected{u"a|Ä|Ä|todo"_s, u"b|日本|日本|todo"_s};
    QTest::newRow("UTF-16 little-endian") << utf16(text, true) << none << none << expected;
    QTest::newRow("UTF-16 big-endian") << utf16(text, false) << none << none << expected;
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xef\xbb\xbf") + text.toUtf8() << none << none << expected;
    // The byte 8A can't start a UTF-8 character and there is no mark for another encoding, so the
    // source is refused with no entries instead of being guessed at.
    QTest::newRow("MacRoman, refused") << QByteArray("\"a\" = \"\x8a\";\n") << none << none << QStringList();
    // Neither a map that is text but doesn't parse nor one of control bytes stops the source from
    // being read. The length is given because the second one starts with a zero byte.
    QTest::newRow("unreadable maps give no translations")
        << QByteArray("\"a\" = \"A\";\n") << QByteArray("not { a list") << QByteArray("\x00\x01", 2)
        << QStringList{u"a|A|A|todo"_s};
}

// Each layout gives exactly the pairs of the platform's reader, in file order, a repeated key once.
void StringsFormatTest::layouts_data()
{
    // The expected list is compared twice, once with the entries and once with the property-list
    // reader, so a row can't record a reading on which the two differ.
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("expected"); // key=value, escapes undone
    QTest::newRow("line break inside the quotes") << QByteArray("\"a\" = \"one\ntwo\";\n") << QStringList{u"a=one\ntwo"_s};
    QTest::newRow("two pairs on one line") << QByteArray("\"a\" = \"A\"; \"b\" = \"B\";\n")
                                           << QStringList{u"a=A"_s, u"b=B"_s};
    QTest::newRow("line that starts with spaces") << QByteArray("   \t\"a\" = \"A\";\n") << QStringList{u"a=A"_s};
    QTest::newRow("space before the semicolon") << QByteArray("\"a\" = \"A\" ;\n") << QStringList{u"a=A"_s};
    QTest::newRow("pair over two lines") << QByteArray("\"a\" =\n    \"A\";\n") << QStringList{u"a=A"_s};
    QTest::newRow("no spaces around the equals sign") << QByteArray("\"a\"=\"A\";\"b\" =\"B\";\n")
                                                      << QStringList{u"a=A"_s, u"b=B"_s};
    QTest::newRow("unquoted key and value") << QByteArray("CFBundleName = Growl;\nVersion = 1.0.2;\n")
                                            << QStringList{u"CFBundleName=Growl"_s, u"Version=1.0.2"_s};
    // The comment contains whole key = "value"; runs. A reader that looked for pairs before
    // skipping comments would find Class and title as keys.
    QTest::newRow("comment holding quotes, equals signs and semicolons")
        << QByteArray("/* Class = \"NSMenuItem\"; title = \"Open URL\xe2\x80\xa6\"; ObjectID = \"0m7-3r-twH\"; */\n"
                      "\"0m7-3r-twH.title\" = \"Open URL\xe2\x80\xa6\";\n")
        << QStringList{u"0m7-3r-twH.title=Open URL…"_s};
    QTest::newRow("comment after a pair") << QByteArray("\"a\" = \"A\"; // \"x\" = \"y\";\n\"b\" = \"B\"; /* \"c\" = \"d\"; */\n")
                                          << QStringList{u"a=A"_s, u"b=B"_s};
    QTest::newRow("comments between the parts") << QByteArray("\"a\" /* k */ = /* v */ \"A\" // s\n;\n")
                                                << QStringList{u"a=A"_s};
    // The list stays in order of first appearance: a keeps its place before b but takes the value
    // 2 from its second line.
    QTest::newRow("repeated key: the last value in the first place")
        << QByteArray("\"a\" = \"1\";\n\"b\" = \"B\";\n\"a\" = \"2\";\n") << QStringList{u"a=2"_s, u"b=B"_s};
    // A key with neither equals sign nor value stands for itself, quoted or not.
    QTest::newRow("key alone") << QByteArray("\"OK\";\nCancel;\n") << QStringList{u"OK=OK"_s, u"Cancel=Cancel"_s};
    QTest::newRow("single quotes") << QByteArray("'q' = 'say \"hi\"';\n") << QStringList{u"q=say \"hi\""_s};
    QTest::newRow("every escape")
        << QByteArray("\"e\" = \"\\a\\b\\f\\n\\r\\t\\v|\\\"\\'\\\\|\\U279C\\U41|\\351\\0034|\\u00e9\\q|\\\nx\";\n")
        << QStringList{u"e=\a\b\f\n\r\t\v|\"'\\|\u279CA|\u00D8\u00034|u00e9q|\nx"_s};
    QTest::newRow("map in braces") << QByteArray("{\n    \"a\" = \"A\";\n    b = (x, y);\n    \"c\" = \"C\";\n}\n")
                                   << QStringList{u"a=A"_s, u"c=C"_s};
    QTest::newRow("windows line ends") << QByteArray("\"a\" = \"A\";\r\n\"b\" = \"B\";\r\n")
                                       << QStringList{u"a=A"_s, u"b=B"_s};
    // A lone CR ends the line, and the last pair ends the file without any line end.
    QTest::newRow("classic line ends") << QByteArray("\"a\" = \"A\";\r\"b\" = \"B\";") << QStringList{u"a=A"_s, u"b=B"_s};
}

// Reads the same bytes by two routes. The first comparison covers the entries, with their order
// and the merging of repeated keys; the second confirms that the expected list is what the
// property-list reader gives.
void StringsFormatTest::layouts()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, expected);
    const std::unique_ptr<LocFile> file = read(source);
    QVERIFY(file);
    QCOMPARE(file->initError(), QString());
    QCOMPARE(pairsOf(*file), expected);
    const qm::Result<qm::PlistValue> platform = qm::readPropertyList(source);
    QVERIFY(platform.ok());
    QCOMPARE(pairsOf(platform->dictionary()), expected);
}

// The interface tool's files of real applications read to exactly the property-list reader's pairs,
// each with its comment.
void StringsFormatTest::corpusPairs_data()
{
    // One row per file, named folder/file, so that a failure names the file. Sorting by name keeps
    // the row order the same from run to run.
    QTest::addColumn<QString>("path");
    const QDir iina(qmtest::corpusPath(u"modern/iina-base"_s));
    for (const QString &folder : iina.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        for (const QString &name : QDir(iina.filePath(folder)).entryList({u"*.strings"_s}, QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(folder + u'/' + name)) << iina.filePath(folder + u'/' + name);
    }
    QTest::newRow("sequelpro-English-MainMenu.strings") << qmtest::corpusPath(u"strings/sequelpro-English-MainMenu.strings"_s);
}

void StringsFormatTest::corpusPairs()
{
    QFETCH(QString, path);
    // Reads the corpus file where it lies, with no translations and no header text, so the result
    // depends on the source alone.
    const std::unique_ptr<LocFile> file = LocFile::initWithPath(path, {}, {}, {});
    QVERIFY(file);
    QCOMPARE(file->initError(), QString());
    const qm::Result<qm::PlistValue> platform = qm::readPropertyListFile(path);
    QVERIFY(platform.ok());
    QCOMPARE(pairsOf(*file), pairsOf(platform->dictionary()));
    // Matches keys that start with an object identifier of three, two and three characters and a
    // dot, such as 0m7-3r-twH.title. Only these must carry a comment starting with Class; other
    // keys pass unchecked.
    static const QRegularExpression objectProperty(u"^[A-Za-z0-9]{3}-[A-Za-z0-9]{2}-[A-Za-z0-9]{3}\\."_s);
    for (const LocEntry *entry : file->allEntries()) {
        if (objectProperty.match(*entry->keyWord()).hasMatch())
            QVERIFY2(entry->comment().startsWith(u"Class = \""_s), qPrintable(*entry->keyWord()));
    }
}

void StringsFormatTest::comments_data()
{
    // One expected comment per entry, in entry order, without the comment marks and the space
    // around them. An entry with no comment gives an empty string.
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("interface tool")
        << QByteArray("/* Class = \"NSButtonCell\"; title = \"Cancel\"; ObjectID = \"12\"; */\n\"12.title\" = \"Cancel\";\n")
        << QStringList{u"Class = \"NSButtonCell\"; title = \"Cancel\"; ObjectID = \"12\";"_s};
    // The blank line after "// Common" separates the header from the first pair, so a has no
    // comment. Note stands directly above b and belongs to it.
    QTest::newRow("file header apart from the pairs")
        << QByteArray("/*\n  Localizable.strings\n*/\n// Common\n\n\"a\" = \"A\";\n/* Note */\n\"b\" = \"B\";\n")
        << QStringList{QString(), u"Note"_s};
    // A comment on the same line belongs to the pair before it and not to the one below, so b
    // stays without one.
    QTest::newRow("line comment after the pair") << QByteArray("\"a\" = \"A\"; // the letter\n\"b\" = \"B\";\n")
                                                 << QStringList{u"the letter"_s, QString()};
    QTest::newRow("several comments in a row") << QByteArray("/* One */\n// Two\n\"a\" = \"A\";\n")
                                               << QStringList{u"One\nTwo"_s};
    // Value and comment follow opposite rules: the layouts expect the last value of a repeated
    // key, while the comment is the one over its first appearance.
    QTest::newRow("repeated key keeps its first comment")
        << QByteArray("/* First */\n\"a\" = \"1\";\n/* Second */\n\"a\" = \"2\";\n") << QStringList{u"First"_s};
}

void StringsFormatTest::comments()
{
    QFETCH(QByteArray, source);
    const std::unique_ptr<LocFile> file = read(source);
    QStringList comments;
    for (const LocEntry *entry : file->allEntries())
        comments.append(entry->comment());
    QTEST(comments, "expected");
}

// The texts are plain, before any escaping. The rows concentrate on characters that also have a
// meaning in the entry's own text: quotes, backslashes, equals signs, semicolons, comment marks
// and the interface tool's mark.
void StringsFormatTest::entriesAsIfTranslatedAfterwards_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("translation"); // null: none in the previous version
    QTest::addColumn<QString>("comment");
    // Null and not merely empty: the test writes a previous version for u""_s, which is empty but
    // not null, and none for this one.
    const QString none;
    QTest::newRow("translated") << u"greeting"_s << u"Hello"_s << u"Bonjour"_s << u"A note"_s;
    QTest::newRow("untranslated") << u"greeting"_s << u"Hello"_s << none << QString();
    QTest::newRow("translation is the base text") << u"ok"_s << u"OK"_s << u"OK"_s << QString();
    QTest::newRow("empty translation") << u"ok"_s << u"OK"_s << u""_s << QString();
    QTest::newRow("empty base text") << u"blank"_s << u""_s << none << QString();
    QTest::newRow("empty base text translated") << u"blank"_s << u""_s << u"Vide"_s << QString();
    QTest::newRow("both empty") << u"blank"_s << u""_s << u""_s << QString();
    QTest::newRow("a space") << u"space"_s << u" "_s << none << QString();
    QTest::newRow("a space translated as a space") << u"space"_s << u" "_s << u" "_s << QString();
    QTest::newRow("quotes and backslashes") << u"say \"hi\""_s << u"Say \"hi\" in C:\\dir\\"_s
                                            << u"Dis \\\"salut\\\" \\"_s << QString();
    QTest::newRow("line breaks and controls") << u"two\nlines"_s << u"One\nTwo\r\tThree\x01"_s << u"Un\nDeux"_s
                                              << u"Line one\nline two"_s;
    QTest::newRow("semicolons after quotes") << u"end"_s << u"Ends\";"_s << u"Fin\";\";"_s << QString();
    QTest::newRow("comment markers in the texts") << u"a*/b"_s << u"/* not a comment */"_s << u"*/ \"=\" /*"_s
                                                  << QString();
    QTest::newRow("equals in the key") << u"a=b"_s << u"Value"_s << u"Valeur"_s << QString();
    QTest::newRow("equals in the base text") << u"sum"_s << u"x = \"y\""_s << u"Somme"_s << QString();
    // With this base text the entry's line reads "a = " = "a = "; and its first equals sign
    // followed by a quote lies inside the text. Splitting at the first such place would cut the
    // base text short.
    QTest::newRow("base text ending as an equals sign") << u"eq"_s << u"a = "_s << none << QString();
    QTest::newRow("base text ending as an equals sign, translated") << u"eq"_s << u"a = "_s << u"b"_s << QString();
    QTest::newRow("equals in the translation") << u"sum"_s << u"Sum"_s << u"x = y"_s << QString();
    QTest::newRow("interface tool's mark in the key") << u"; ObjectID = "_s << u"Title"_s << u"Titre"_s << QString();
    QTest::newRow("interface tool's mark ending the base text") << u"mark"_s << u"x; ObjectID = "_s << u"y"_s
                                                                << QString();
    QTest::newRow("interface tool's mark ending the translation") << u"mark"_s << u"Mark"_s << u"x; ObjectID = "_s
                                                                  << QString();
    QTest::newRow("beyond the basic plane") << u"emoji"_s << u"日本語 😀"_s << u"😀 にほんご"_s << u"Ünïcode"_s;
}

// A source's entries are made with their translations in place: each must be the entry that making it
// with its base text, then setting its translation and checking it would give.
void StringsFormatTest::entriesAsIfTranslatedAfterwards()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, translation);
    QFETCH(QString, comment);
    // The comment goes directly above the pair, with no blank line between, or it would count as a
    // file header and not reach the entry.
    const QString source = (comment.isEmpty() ? QString() : u"/* "_s + comment + u" */\n"_s) + qm::stringsFileLine(key, value);
    const QByteArray previous = translation.isNull() ? QByteArray() : qm::stringsFileLine(key, translation).toUtf8();
    const std::unique_ptr<LocFile> file = read(source.toUtf8(), previous);
    QVERIFY(file);
    QCOMPARE(file->initError(), QString());
    QCOMPARE(file->allEntries().size(), 1);
    // Hides the member function read() from here on, so the file has to be read before this line.
    const LocEntry &read = *file->allEntries().first();

    const QString base = qm::escapeStringsText(value);
    const QString text = u"/* \""_s + qm::escapeStringsText(key) + u"\"=\""_s + base + u"\" */\n\""_s + base + u"\" = \""_s
                         + base + u"\";"_s;
    const std::unique_ptr<LocEntry> afterwards = LocEntry::initWithEntry(text);
    afterwards->setComment(comment);
    // Without a translation the entry is left as made. Otherwise the text is set before the check,
    // since the check judges the words that are in place by then.
    if (!translation.isNull()) {
        afterwards->setLocalizedText(translation);
        afterwards->checkNeedToLocalize();
    }
    // The whole entry text is compared first, then what is derived from it, so a wrong check state
    // or a wrongly split text shows up even where the stored text agrees.
    QCOMPARE(read.entry(), afterwards->entry());
    QCOMPARE(read.comment(), afterwards->comment());
    QCOMPARE(read.check(), afterwards->check());
    QCOMPARE(read.isLeopardNibEntry(), afterwards->isLeopardNibEntry());
    QCOMPARE(read.baseText(), afterwards->baseText());
    QCOMPARE(read.localizedText(), afterwards->localizedText());
}

void StringsFormatTest::reading()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, previous);
    QFETCH(QByteArray, dictionary);
    // Has to exist before the read, as the notification is posted while initWithPath() runs and
    // would otherwise be missed.
    NotificationSpy spy(LocFile::finishReadingFileNotification());
    const std::unique_ptr<LocFile> file = read(source, previous, dictionary);
    QVERIFY(file);
    QTEST(describe(*file), "expected");
    QCOMPARE(spy.count(), 1);
    // A file just read has no filter applied, so the visible entries are all of them.
    QCOMPARE(file->entries(), file->allEntries());
    // Holds for these rows, where the refused one is the only one without entries. It is no
    // general rule: a file of comments alone has neither entries nor an error.
    QCOMPARE(file->initError().isEmpty(), !file->allEntries().isEmpty());
}

// Sources that give no entries and an error text. The empty file is empty but not null, which
// sends it through read(), while the null array of the last row stands for a path where nothing
// was written.
void StringsFormatTest::unreadableSources_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::newRow("empty file") << QByteArray("");
    QTest::newRow("text the platform stops at") << QByteArray("} \"a\" = \"A\";\n");
    QTest::newRow("missing semicolon") << QByteArray("\"a\" = \"A\"\n\"b\" = \"B\";\n");
    // A single text is a complete property list, yet there is no key in it, so it can't serve as a
    // strings file.
    QTest::newRow("one text and no pairs") << QByteArray("\"hello\"\n");
    // After the little-endian mark, the bytes 00 D8 form D800, the first half of a surrogate pair
    // with no second half. The length is needed because of the zero byte.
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
    // Even a failed read gives an object. The caller learns of the failure from initError(), and
    // the finish notification is still posted once.
    QVERIFY(file);
    QVERIFY(file->allEntries().isEmpty());
    QCOMPARE(file->status(), u"0/0"_s);
    QCOMPARE(file->color(), qm::StatusColor::Black);
    QVERIFY(!file->initError().isEmpty());
    QCOMPARE(spy.count(), 1);
}

// A binary property list named .strings is read into the same kind of entries and written back as
// text, one line per pair, so the output can't be the source with values replaced.
void StringsFormatTest::binarySource()
{
    const QByteArray source = readAll(qmtest::testDataPath(u"engine/binary/Localizable.strings"_s));
    QVERIFY(source.startsWith("bplist00"));
    // Title and Lines are found by key in the previous version. Quote is missing there and is
    // found through the dictionary by its base text, written with the same escapes.
    const std::unique_ptr<LocFile> file =
        read(source, QByteArray("\"Title\" = \"Ouvrir\";\n\"Lines\" = \"un\\ndeux\";\n"), QByteArray("\"say \\\"hi\\\"\" = \"x\";"));
    QVERIFY(file);
    // The binary file holds plain texts; the entries show them escaped as a strings file would, a
    // real line break becoming a backslash and an n.
    QCOMPARE(describe(*file), (QStringList{u"Title|Open|Ouvrir|done"_s, u"Quote|say \\\"hi\\\"|x|done"_s,
                                           u"Lines|one\\ntwo|un\\ndeux|done"_s, u"Empty||<none>|done"_s}));
    QVERIFY(file->initError().isEmpty());

    const QString out = outFolder();
    const qm::Result<qm::PlistDictionary> pairs = file->makeLocalizedFileAt(out);
    QVERIFY(pairs.ok());
    const QByteArray written = readAll(QDir(out).filePath(u"Localizable.strings"_s));
    QCOMPARE(written, QByteArray("\"Title\" = \"Ouvrir\";\n\"Quote\" = \"x\";\n\"Lines\" = \"un\\ndeux\";\n"
                                 "\"Empty\" = \"\";\n"));
    // The dictionary learns texts, not keys.
    QCOMPARE(pairs->string(u"say \"hi\""_s), u"x"_s);
    QCOMPARE(pairs->string(u"one\ntwo"_s), u"un\ndeux"_s);
    QVERIFY(!pairs->contains(u"Quote"_s));
}

void StringsFormatTest::propertyListInDisguise()
{
    const QByteArray xml = readAll(qmtest::corpusPath(u"strings/growl-UninstallGrowl-German-Localizable.strings"_s));
    // Makes sure that the corpus file starts with exactly the header text, on which recognising it
    // depends.
    QVERIFY(xml.startsWith(qm::plistHeader().toUtf8()));
    NotificationSpy spy(LocFile::finishReadingFileNotification());
    const std::unique_ptr<LocFile> file = read(xml);
    QVERIFY(file);
    QCOMPARE(spy.count(), 1);
    QVERIFY(!file->allEntries().isEmpty());
    // Entries of the strings format start with a comment holding key and base text. These don't,
    // which shows that the other format read the file.
    for (const LocEntry *entry : file->allEntries())
        QVERIFY2(!entry->entry().startsWith(u"/*"), qPrintable(entry->entry()));

    // Without the header text the same file is text that does not parse, and says where.
    const QString path = writeBytes(m_dir->filePath(u"Plain.strings"_s), xml);
    // An empty environment has no header text to compare with, so the XML goes to the strings
    // parser, which stops on the first line.
    const std::unique_ptr<LocFile> plain = LocFile::initWithPath(path, {}, {}, {});
    QVERIFY(plain->allEntries().isEmpty());
    QVERIFY2(plain->initError().startsWith(u"line 1, column "_s), qPrintable(plain->initError()));
}

void StringsFormatTest::plistHeaderResource()
{
    QCOMPARE(qm::plistHeader(), u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s);
    // A text that has no localized form comes back unchanged.
    QCOMPARE(qm::localizedString(u"No such text"_s), u"No such text"_s);
}

// The localized file is the source with its translated values replaced: comments, blank lines, order,
// spacing and line ends stay, so that a diff against the source shows only the translations.
void StringsFormatTest::writtenFileIsTheSourceWithItsTranslations()
{
    // Source and expected output grow side by side from the same pieces and differ only where a
    // translation is known, so any other changed byte fails the comparison.
    QByteArray source = "/* Header */\r\n\r\n";
    QByteArray expected = source;
    for (int i = 0; i < 10; ++i) {
        const QByteArray number = QByteArray::number(i);
        // Spacing that a rewriting of the line would lose: a tab before the equals sign, two
        // spaces after it and, further on, a space before the semicolon, all with CR LF line ends.
        const QByteArray head = "// comment " + number + "\r\n\"key" + number + "\"\t=  ";
        source += head + "\"Text " + number + "\" ;\r\n\r\n";
        expected += head + (i == 3 ? QByteArray("\"Texte 3\"") : "\"Text " + number + '"') + " ;\r\n\r\n";
    }
    // Two short forms that have to change shape when translated. OK; has no value to replace, so
    // it becomes a full pair, and the unquoted Growl becomes a quoted text with its inner quotes
    // escaped. The unquoted keys stay as they are.
    source += "OK;\r\nName = Growl;\r\n";
    expected += "OK = \"D'accord\";\r\nName = \"Grognement \\\"G\\\"\";\r\n";
    const std::unique_ptr<LocFile> file =
        read(source, QByteArray("\"key3\" = \"Texte 3\";"), QByteArray("OK = \"D'accord\"; Growl = 'Grognement \"G\"';"));
    // The ten numbered pairs, OK and Name.
    QCOMPARE(file->allEntries().size(), 12);
    const QString out = outFolder();
    const qm::Result<qm::PlistDictionary> pairs = file->makeLocalizedFileAt(out);
    QVERIFY(pairs.ok());
    QCOMPARE(readAll(QDir(out).filePath(u"Localizable.strings"_s)), expected);
    // Only what was translated goes to the dictionary, base text -> translation.
    QCOMPARE(pairsOf(*pairs), (QStringList{u"Text 3=Texte 3"_s, u"OK=D'accord"_s, u"Growl=Grognement \"G\""_s}));
}

// Having no entries is not an error here, unlike the empty file in unreadableSources_data(). The
// output is the source byte for byte.
void StringsFormatTest::commentOnlyFileWrittenAsSuch()
{
    const QByteArray source = "/* Nothing to translate yet */\n// InfoPlist.strings\n";
    const std::unique_ptr<LocFile> file = read(source, {}, {}, u"InfoPlist.strings"_s);
    QCOMPARE(file->initError(), QString());
    QVERIFY(file->allEntries().isEmpty());
    const QString out = outFolder();
    QVERIFY(file->makeLocalizedFileAt(out).ok());
    QCOMPARE(readAll(QDir(out).filePath(u"InfoPlist.strings"_s)), source);
}

// Translations whose keys the base file lacks (texts of the program's code) are kept after the
// source's pairs, and survive the project file.
void StringsFormatTest::obsoleteKeysKept()
{
    // The previous version has its extra keys on both sides of the shared key a, which shows that
    // the kept pairs follow its order and leave out a.
    const std::unique_ptr<LocFile> file =
        read("\"a\" = \"A\";\n", QByteArray("\"gone\" = \"Parti \\\"x\\\"\";\n\"a\" = \"Ah\";\n\"code.only\" = \"Code\";\n"));
    QCOMPARE(pairsOf(file->obsoletePairs()), (QStringList{u"gone=Parti \"x\""_s, u"code.only=Code"_s}));
    const QString out = outFolder();
    QVERIFY(file->makeLocalizedFileAt(out).ok());
    const QString written = QString::fromUtf8(readAll(QDir(out).filePath(u"Localizable.strings"_s)));
    QVERIFY2(written.startsWith(u"\"a\" = \"Ah\";\n\n/* Not in the base file"_s), qPrintable(written));
    QVERIFY2(written.endsWith(u" */\n\"gone\" = \"Parti \\\"x\\\"\";\n\"code.only\" = \"Code\";\n"_s), qPrintable(written));
    // The kept pairs have to be real pairs and not text inside a comment, so the output is parsed
    // again and must give them after the source's own.
    const std::optional<qm::PlistDictionary> back = qm::dictionaryWithContentsOfFile(QDir(out).filePath(u"Localizable.strings"_s));
    QVERIFY(back);
    QCOMPARE(pairsOf(*back), (QStringList{u"a=Ah"_s, u"gone=Parti \"x\""_s, u"code.only=Code"_s}));

    std::vector<std::unique_ptr<LocFile>> files;
    // Read without a previous version, so the pairs and the encoding that come out of the archive
    // can only be the ones set below.
    files.push_back(LocFile::initWithPath(file->path(), {}, {}, {}));
    files.front()->setObsoletePairs(file->obsoletePairs());
    files.front()->setLocalizedEncoding(qm::TextEncoding::Utf16BigEndian);
    const qm::Result<std::vector<std::unique_ptr<LocFile>>> reopened =
        qm::unarchiveFilesWithData(qm::archivedDataWithFiles(files), {});
    QVERIFY(reopened.ok());
    QCOMPARE(pairsOf(reopened->front()->obsoletePairs()), pairsOf(file->obsoletePairs()));
    QCOMPARE(reopened->front()->localizedEncoding(), qm::TextEncoding::Utf16BigEndian);
}

// A previous version or dictionary that is there but does not parse is named with its line and
// column; the read goes on without it and the caller decides.
void StringsFormatTest::unparsableInputsReported()
{
    // The second pair of the previous version has no semicolon. Its first pair is sound, but
    // nothing is taken from a file that fails to parse: a gets Aa from the dictionary and not Ah.
    const std::unique_ptr<LocFile> file = read("\"a\" = \"A\";\n", QByteArray("\"a\" = \"Ah\";\n\"b\" = \"B\"\n\"c\" = \"C\";\n"),
                                               QByteArray("\"A\" = \"Aa\";\n"));
    QCOMPARE(file->unreadableInputs().size(), 1);
    const qm::Failure &problem = file->unreadableInputs().first();
    QCOMPARE(problem.path, m_dir->filePath(u"previous.strings"_s));
    QCOMPARE(problem.line, 3);
    QVERIFY(problem.column > 0);
    QCOMPARE(describe(*file), QStringList{u"a|A|Aa|done"_s});
    QVERIFY(file->obsoletePairs().isEmpty());
}

// A previous version in UTF-16 gives a localized file in its byte order, with the mark.
void StringsFormatTest::utf16PreviousKeepsItsEncoding_data()
{
    QTest::addColumn<bool>("littleEndian");
    QTest::newRow("little-endian") << true;
    QTest::newRow("big-endian") << false;
}

void StringsFormatTest::utf16PreviousKeepsItsEncoding()
{
    QFETCH(bool, littleEndian);
    // The source is UTF-8 and only the previous version is UTF-16. The é in the source's comment
    // shows that the whole text is encoded anew, not just the translated values.
    const std::unique_ptr<LocFile> file = read("/* é */\n\"a\" = \"A\";\n", utf16(u"\"a\" = \"Ä\";\n"_s, littleEndian));
    const QString out = outFolder();
    QVERIFY(file->makeLocalizedFileAt(out).ok());
    QCOMPARE(readAll(QDir(out).filePath(u"Localizable.strings"_s)), utf16(u"/* é */\n\"a\" = \"Ä\";\n"_s, littleEndian));
}

void StringsFormatTest::typedTextsReadBackAsTyped()
{
    // Three entries, one for each typed text, matched by position.
    const std::unique_ptr<LocFile> file = read("\"a\" = \"A\";\n\"b\" = \"B\";\n\"c\" = \"C\";\n");
    const QStringList typed{u"two\nlines"_s, u"quote\"; semicolon"_s, u"say \"hi\""_s};
    // The words are set raw, with a real line break and bare quotes, as a user would type them.
    // Writing has to add the escapes; a bare quote followed by a semicolon would otherwise end the
    // pair early.
    for (qsizetype i = 0; i < typed.size(); ++i)
        file->allEntries().at(i)->setLocalizedWord(typed.at(i));
    const QString out = outFolder();
    const qm::Result<qm::PlistDictionary> pairs = file->makeLocalizedFileAt(out);
    QVERIFY(pairs.ok());
    QCOMPARE(pairs->string(u"A"_s), typed.at(0));
    QCOMPARE(pairs->string(u"B"_s), typed.at(1));
    QCOMPARE(pairs->string(u"C"_s), typed.at(2));
    const std::optional<qm::PlistDictionary> back = qm::dictionaryWithContentsOfFile(QDir(out).filePath(u"Localizable.strings"_s));
    QVERIFY(back);
    QCOMPARE(back->string(u"a"_s), typed.at(0));
    // One line feed per pair: the typed line break went out as an escape and not as a fourth line.
    QCOMPARE(readAll(QDir(out).filePath(u"Localizable.strings"_s)).count('\n'), 3);
}

// Only the returned pairs are empty. The file itself is still written, here unchanged because no
// translation was given.
void StringsFormatTest::infoPlistContributesNoPairs()
{
    const std::unique_ptr<LocFile> file = read("CFBundleName = \"Growl\";\n", {}, {}, u"InfoPlist.strings"_s);
    const QString out = outFolder();
    const qm::Result<qm::PlistDictionary> pairs = file->makeLocalizedFileAt(out);
    QVERIFY(pairs.ok());
    QVERIFY(pairs->isEmpty());
    QCOMPARE(readAll(QDir(out).filePath(u"InfoPlist.strings"_s)), QByteArray("CFBundleName = \"Growl\";\n"));
}

// The missing folder is not created: the call returns a failure of the kind Unwritable and leaves
// no file behind.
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
    // Maps a file to one in another language, from which translations are taken by key. A file not
    // listed gets a null path, and the test makes up its translations.
    const QHash<QString, QString> siblings{
        {u"quicksilver-en-Localizable.strings"_s, u"quicksilver-de-Localizable.strings"_s},
        {u"quicksilver-de-Localizable.strings"_s, u"quicksilver-en-Localizable.strings"_s},
        {u"sparkle-Base-Sparkle.strings"_s, u"sparkle-framework-built-de-Sparkle.strings"_s},
        {u"sparkle-framework-built-de-Sparkle.strings"_s, u"sparkle-Base-Sparkle.strings"_s},
        {u"growl-de-InfoPlist.strings"_s, u"growl-SampleDisplay-en-InfoPlist.strings"_s},
    };
    const QDir corpus(qmtest::corpusPath(u"strings"_s));
    const QStringList names = corpus.entryList({u"*.strings"_s}, QDir::Files, QDir::Name);
    // Keeps a missing or shrunken corpus from passing unnoticed with few rows or none.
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
    // Both a missing sibling and one that can't be read give an empty map, so the made-up
    // translations are used for every key.
    const qm::PlistDictionary other = otherLanguage.isEmpty()
                                          ? qm::PlistDictionary()
                                          : qm::dictionaryWithContentsOfFile(otherLanguage).value_or(qm::PlistDictionary());
    qm::PlistDictionary previous;
    qm::PlistDictionary dictionary;
    for (qsizetype i = 0; i < base->size(); ++i) {
        const auto &[key, value] = base->at(i);
        // The made-up text is the base text in guillemets, «Open» for Open, so it differs from the
        // base text and an entry left untranslated would be noticed.
        const QString translation = other.contains(key) ? other.string(key) : u"«"_s + value.toString() + u"»"_s;
        // Keys at even positions go to the previous version by key, the others to the dictionary
        // by base text. With four keys, the first and third test one look-up and the second and
        // fourth the other.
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

    const QString out = outFolder();
    const qm::Result<qm::PlistDictionary> pairs = file->makeLocalizedFileAt(out);
    QVERIFY(pairs.ok());
    const QString writtenPath = QDir(out).filePath(QFileInfo(source).fileName());
    const std::optional<qm::PlistDictionary> written = qm::dictionaryWithContentsOfFile(writtenPath);
    QVERIFY(written);
    // The previous version was written without asking for UTF-16, and the output has to start
    // without a UTF-8 byte-order mark.
    QCOMPARE(readAll(writtenPath).left(3) == "\xef\xbb\xbf", false);
    // The dictionary's pairs are texts: each a base text of the source.
    QSet<QString> baseTexts;
    for (const auto &[key, value] : *base)
        baseTexts.insert(value.toString());
    for (const auto &[text, translation] : *pairs)
        QVERIFY2(baseTexts.contains(text), qPrintable(text));

    // Source keys in source order: they are a subsequence of the written keys.
    const QStringList writtenKeys = written->keys();
    // Each search starts just after the last hit. Written keys a, x, b pass for source keys a, b,
    // but b, a fail: a is found at 1 and nothing is left to search for b.
    qsizetype at = 0;
    for (qsizetype i = 0; i < base->size(); ++i) {
        const auto &[key, value] = base->at(i);
        const qsizetype found = writtenKeys.indexOf(key, at);
        QVERIFY2(found >= 0, qPrintable(u"key out of order or missing: "_s + key));
        at = found + 1;
        // Follows the reader's order: the previous version by key, then the dictionary by base
        // text, then the base text itself.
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

void StringsFormatTest::iinaRoundTrip_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("previous");
    const QDir iina(qmtest::corpusPath(u"modern/iina-base"_s));
    for (const QString &name : {u"en.lproj/MainMenu.strings"_s, u"en.lproj/PrefGeneralViewController.strings"_s,
                                u"Base.lproj/Localizable.strings"_s}) {
        // The French file of the same name is the previous version, whether the source lies in the
        // English or the Base folder.
        QTest::newRow(qPrintable(name)) << iina.filePath(name) << iina.filePath(u"fr.lproj/"_s + QFileInfo(name).fileName());
    }
}

// An application's English interface strings files and its identifier-keyed table, localized with
// last release's French files: every French value comes out, the English comments stay where they
// were, and the dictionary learns English text -> French text only.
void StringsFormatTest::iinaRoundTrip()
{
    QFETCH(QString, source);
    QFETCH(QString, previous);
    // No file exists under the dictionary's path. That counts as having no dictionary, not as an
    // unreadable input, which the check of unreadableInputs() below confirms.
    const std::unique_ptr<LocFile> file = LocFile::initWithPath(source, m_dir->filePath(u"none.strings"_s), previous, {});
    QVERIFY(file);
    QCOMPARE(file->initError(), QString());
    QVERIFY(file->unreadableInputs().isEmpty());
    const QString out = outFolder();
    const qm::Result<qm::PlistDictionary> pairs = file->makeLocalizedFileAt(out);
    QVERIFY(pairs.ok());
    const QString writtenPath = QDir(out).filePath(QFileInfo(source).fileName());
    const std::optional<qm::PlistDictionary> written = qm::dictionaryWithContentsOfFile(writtenPath);
    const std::optional<qm::PlistDictionary> french = qm::dictionaryWithContentsOfFile(previous);
    const std::optional<qm::PlistDictionary> english = qm::dictionaryWithContentsOfFile(source);
    QVERIFY(written && french && english);
    // Goes over the French keys and not the English ones, so translations whose keys the source
    // lacks must come out too.
    for (const auto &[key, value] : *french)
        QVERIFY2(written->string(key) == value.text(), qPrintable(key + u": "_s + written->string(key)));

    // The English comments, in their order, then at most the one over the kept French pairs.
    static const QRegularExpression comment(u"\"(?:[^\"\\\\]|\\\\.)*\"|/\\*.*?\\*/|//[^\\n]*"_s,
                                            QRegularExpression::DotMatchesEverythingOption);
    const auto commentsOf = [](const QString &text) {
        QStringList found;
        for (const QRegularExpressionMatch &match : comment.globalMatch(text)) {
            // Matches that start with a quote are the texts, matched only to be skipped.
            if (!match.captured().startsWith(u'"'))
                found.append(match.captured());
        }
        return found;
    };
    const QStringList sourceComments = commentsOf(QString::fromUtf8(readAll(source)));
    QStringList writtenComments = commentsOf(QString::fromUtf8(readAll(writtenPath)));
    // The note over the kept pairs comes last and has no counterpart in the source, so it is
    // checked and taken off before the two lists are compared.
    if (!file->obsoletePairs().isEmpty())
        QVERIFY(writtenComments.takeLast().startsWith(u"/* Not in the base file"_s));
    QCOMPARE(writtenComments, sourceComments);

    QSet<QString> englishTexts;
    QSet<QString> frenchTexts;
    for (const auto &[key, value] : *english)
        englishTexts.insert(value.text());
    for (const auto &[key, value] : *french)
        frenchTexts.insert(value.text());
    // The loop below proves nothing on an empty map, so a fair number of pairs is required first.
    QVERIFY(pairs->size() > 10);
    for (const auto &[text, translation] : *pairs) {
        // A key that is an identifier, not an English text, fails here. This matters most for the
        // identifier-keyed table, where key and text differ.
        QVERIFY2(englishTexts.contains(text), qPrintable(text));
        QVERIFY2(frenchTexts.contains(translation.text()), qPrintable(translation.text()));
        // The interface tool's comments name classes such as NSMenuItem; this fails if such a name
        // comes out as a translation.
        QVERIFY2(!translation.text().startsWith(u"NS"_s), qPrintable(translation.text()));
    }
}

// The class with Q_OBJECT is declared in a .cpp, so the .moc file has to be included after it;
// without that its meta-object code would not be built in.
QM_TEST(StringsFormatTest)
#include "tst_stringsformat.moc"
