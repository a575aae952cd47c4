/*
 * Checks how property lists are read, both from a corpus of real files and from small texts built
 * in the code. Functions ending in _data fill the rows that Qt Test feeds, one at a time, to the
 * test of the same name. Some tests call readers that return a result whose failure can be
 * examined; others call helpers that return an optional dictionary or array, and so also check the
 * kind of root. The slots share no state.
 */
#include "formats/propertylist.h"
#include "tests/formats/plisttestsupport.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using qm::PlistValue;

// Reading real files from real applications, the choice of form and encoding, and the root checks.
class PropertyListTest : public QObject {
    Q_OBJECT
private slots:
    void corpusMatchesExpected_data();
    void corpusMatchesExpected();
    void corpusStringsFiles_data();
    void corpusStringsFiles();
    void spotChecks();
    void textFormPropertyListFromCorpus();
    void encodings_data();
    void encodings();
    void utf16ReadsInPlaceOrCopied();
    void rootChecks();
    void failureNamesPathAndPosition();
};

void PropertyListTest::corpusMatchesExpected_data()
{
    QTest::addColumn<QString>("corpusFile");
    const QDir fixtures(qmtest::testDataPath(u"formats/plist-expected"_s));
    for (const QString &name : fixtures.entryList({u"*.json"_s})) {
        // Takes off the five characters of ".json": a.strings.json gives a.strings, looked for
        // under strings/. A name with any other ending is looked for under plist/.
        const QString file = name.chopped(5);
        const QString folder = file.endsWith(u".strings") ? u"strings/"_s : u"plist/"_s;
        QTest::newRow(qPrintable(file)) << folder + file;
    }
}

void PropertyListTest::corpusMatchesExpected()
{
    QFETCH(QString, corpusFile);
    const qm::Result<PlistValue> value = qm::readPropertyListFile(qmtest::corpusPath(corpusFile));
    // The message may be evaluated even when the check passes, so failure() is asked for only on a
    // failed result.
    QVERIFY2(value.ok(), qPrintable(value.ok() ? QString() : value.failure().describe()));
    // section() drops the folder that the data function put in front: strings/a.strings becomes
    // a.strings, with a.strings.json as its fixture.
    const PlistValue expected = plisttest::fixtureValue(
        qmtest::testDataPath(u"formats/plist-expected/"_s + corpusFile.section(u'/', 1) + u".json"_s));
    const QString difference = plisttest::difference(*value, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void PropertyListTest::corpusStringsFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("entries");
    // The counts are int because QFETCH needs the very type that addColumn declared.
    const std::pair<const char *, int> rows[] = {
        {"quicksilver-en-Localizable.strings", 143},
        {"quicksilver-de-Localizable.strings", 45},
        {"quicksilver-QSBindableActions.strings", 29},
        {"quicksilver-en-About.strings", 15},
        {"quicksilver-ja-QSSearchPrefPane.strings", 38},
        {"quicksilver-en-QSAction.commandFormat.strings", 93},
        {"growl-de-InfoPlist.strings", 2},
        {"growl-SampleDisplay-en-InfoPlist.strings", 1},
        {"growl-ja-Localizable.strings", 169},
        {"growl-UninstallGrowl-German-Localizable.strings", 1},
        {"sequelpro-English-MainMenu.strings", 192},
        {"sequelpro-English-ExportDialog.strings", 90},
        {"sequelpro-English-InfoPlist.strings", 2},
        {"sparkle-framework-built-de-Sparkle.strings", 33},
        {"textual-en-Prompts.strings", 103},
        {"textual-en-IRC.strings", 227},
        {"textual-SecureTransportErrorCodes.strings", 67},
        {"sparkle-Base-Sparkle.strings", 67},
        {"vienna-de-Predicates.strings", 8},
    };
    for (const auto &[file, entries] : rows)
        QTest::newRow(file) << QString::fromLatin1(file) << entries;
}

void PropertyListTest::corpusStringsFiles()
{
    QFETCH(QString, file);
    QFETCH(int, entries);
    const std::optional<qm::PlistDictionary> dictionary = qm::dictionaryWithContentsOfFile(qmtest::corpusPath(u"strings/"_s + file));
    QVERIFY(dictionary.has_value());
    QCOMPARE(dictionary->size(), entries);
    for (const auto &[key, value] : *dictionary)
        QVERIFY2(value.isString(), qPrintable(key));
}

void PropertyListTest::spotChecks()
{
    const auto irc = qm::dictionaryWithContentsOfFile(qmtest::corpusPath(u"strings/textual-en-IRC.strings"_s));
    QVERIFY(irc.has_value());
    QCOMPARE(irc->string(u"xwj-xy"_s), u"\u0002%1$@\u0002 with the cipher suite: \u0002%2$@\u0002 \u00034\u0002(deprecated)\u0002\u0003"_s);
    const auto prompts = qm::dictionaryWithContentsOfFile(qmtest::corpusPath(u"strings/textual-en-Prompts.strings"_s));
    QVERIFY(prompts.has_value());
    QCOMPARE(prompts->string(u"atn-1c"_s), u"Navigate to Preferences ➜ Advanced ➜ Log Location to repair this preference"_s);
    const auto growl = qm::dictionaryWithContentsOfFile(qmtest::corpusPath(u"strings/growl-de-InfoPlist.strings"_s));
    QVERIFY(growl.has_value());
    QCOMPARE(growl->keys(), QStringList({u"CFBundleName"_s, u"NSHumanReadableCopyright"_s}));
    QCOMPARE(growl->string(u"CFBundleName"_s), u"Growl"_s);
    QCOMPARE(growl->string(u"NSHumanReadableCopyright"_s), u"Copyright (c) 2004-2011, Growl Team."_s);
    const auto exportDialog = qm::dictionaryWithContentsOfFile(qmtest::corpusPath(u"strings/sequelpro-English-ExportDialog.strings"_s));
    QVERIFY(exportDialog.has_value());
    // The literal is two characters, a backslash and an n. The check fails if the reader turns
    // them into a line feed.
    QCOMPARE(exportDialog->string(u"\\n"_s), u"\\n"_s);
}

void PropertyListTest::textFormPropertyListFromCorpus()
{
    const auto project = qm::dictionaryWithContentsOfFile(qmtest::corpusPath(u"plist/growl-GrowlQL-project.pbxproj"_s));
    QVERIFY(project.has_value());
    QCOMPARE(project->size(), 5);
    // The text form has no number type, so the version is expected as text.
    QCOMPARE(project->string(u"archiveVersion"_s), u"1"_s);
    QVERIFY(project->value(u"objects"_s) && project->value(u"objects"_s)->isDictionary());
}

void PropertyListTest::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("reads");
    const QString text = u"\"é\" = \"😀\";"_s;
    // utf16() gives the units in the host's byte order, so this is little-endian on a
    // little-endian host. The emoji takes two units, which makes 11 units or 22 bytes.
    QByteArray le(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QByteArray be = le;
    for (qsizetype i = 0; i + 1 < be.size(); i += 2)
        std::swap(be[i], be[i + 1]);
    QTest::newRow("UTF-8") << text.toUtf8() << true;
    QTest::newRow("UTF-8 with mark") << "\xEF\xBB\xBF" + text.toUtf8() << true;
    QTest::newRow("UTF-16LE with mark") << "\xFF\xFE" + le << true;
    QTest::newRow("UTF-16BE with mark") << "\xFE\xFF" + be << true;
    // The length is given because the zero byte would otherwise end the text. The expected results
    // fit a reader that drops the first unit of unmarked text: here a line feed, in the next row
    // the opening quote that the entry needs.
    QTest::newRow("UTF-16LE without mark, leading blank line") << QByteArray("\n\0", 2) + le << true;
    QTest::newRow("UTF-16LE without mark loses its first character") << le << false;
    // With its bytes swapped the quote U+0022 becomes U+2200, so no string starts.
    QTest::newRow("UTF-16BE without mark is read byte-swapped") << be << false;
    // Only one mark may be taken off; the second stays in front of the first quote and makes the
    // text fail.
    QTest::newRow("doubled mark") << "\xFF\xFE\xFF\xFE" + le << false;
    QTest::newRow("Latin-1 text fails") << QByteArray("\"\xE9\" = \"x\";") << false;
    // C0 AF would decode to a slash, which has a one-byte form, so a strict decoder must refuse
    // it.
    QTest::newRow("overlong UTF-8") << QByteArray("\"\xC0\xAF\" = \"x\";") << false;
    // These bytes would decode to U+D800, half of a surrogate pair, which UTF-8 does not allow.
    QTest::newRow("encoded surrogate") << QByteArray("\"\xED\xA0\x80\" = \"x\";") << false;
    // The entry is complete and the bad bytes lie in a comment behind it, so the encoding has to
    // be checked over the whole input.
    QTest::newRow("cut-off sequence") << QByteArray("\"a\" = \"b\"; // \xE2\x82") << false;
}

void PropertyListTest::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, reads);
    const qm::Result<PlistValue> value = qm::readPropertyList(bytes);
    QCOMPARE(value.ok(), reads);
    if (reads) {
        QVERIFY(value->isDictionary());
        QCOMPARE(value->dictionary().string(u"é"_s), u"😀"_s);
    }
}

void PropertyListTest::utf16ReadsInPlaceOrCopied()
{
    // Little-endian text is read in place when its bytes lie on an even address, else copied.
    const QString text = u"\"é\" = \"😀\";"_s;
    // 2 bytes of mark, 22 of text and 1 line feed make 25, so the last byte is half a unit. It
    // must not make the read fail.
    const QByteArray marked = "\xFF\xFE" + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2) + '\n';
    for (qsizetype offset : {0, 1}) {
        const QByteArray buffer = QByteArray(offset, ' ') + marked;
        // fromRawData() keeps the address instead of copying, so offset 1 really puts the text on
        // an odd address. It does not own the bytes, so buffer has to outlive it.
        const QByteArray bytes = QByteArray::fromRawData(buffer.constData() + offset, marked.size());
        const qm::Result<PlistValue> value = qm::readPropertyList(bytes);
        QVERIFY(value.ok());
        QCOMPARE(value->dictionary().string(u"é"_s), u"😀"_s);
    }
}

void PropertyListTest::rootChecks()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Gives the path, or an empty string if the file could not be opened or fully written. The
    // file closes when the lambda returns, so its content is written out before a reader opens it.
    auto write = [&](const char *name, const QByteArray &bytes) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
    };
    const QString list = write("list.plist", "(a, b)");
    const QString map = write("map.strings", "\"a\" = \"b\";");
    const QString string = write("string.strings", "\"hello\"");
    // No semicolon follows the entry, which makes the text malformed; the other three files are
    // about the kind of root.
    const QString broken = write("broken.strings", "\"a\" = \"b\"");
    QVERIFY(!list.isEmpty() && !map.isEmpty() && !string.isEmpty() && !broken.isEmpty());
    QVERIFY(qm::arrayWithContentsOfFile(list).has_value());
    QVERIFY(!qm::dictionaryWithContentsOfFile(list).has_value());
    QVERIFY(qm::dictionaryWithContentsOfFile(map).has_value());
    QVERIFY(!qm::arrayWithContentsOfFile(map).has_value());
    QVERIFY(!qm::dictionaryWithContentsOfFile(string).has_value());
    QVERIFY(!qm::dictionaryWithContentsOfFile(broken).has_value());
    QVERIFY(!qm::dictionaryWithContentsOfFile(folder.filePath(u"missing.strings"_s)).has_value());
    QVERIFY(!qm::dictionaryWithContentsOfFile(folder.path()).has_value());
    QCOMPARE(qm::readPropertyList({}).failure().kind, qm::Failure::Kind::Malformed);
}

void PropertyListTest::failureNamesPathAndPosition()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Localizable.strings"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\"a\" = \"b\";\r\n\"c\" = \"d\"\n");
    file.close();
    const qm::Result<PlistValue> value = qm::readPropertyListFile(path);
    QVERIFY(!value.ok());
    QCOMPARE(value.failure().path, path);
    QCOMPARE(value.failure().line, 3);
    QCOMPARE(value.failure().column, 1);
}

QM_TEST(PropertyListTest)
#include "tst_propertylist.moc"
