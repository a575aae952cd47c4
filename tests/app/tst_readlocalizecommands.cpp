#include "formats/propertylist.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// quillmere-cli read and localize, run as the user runs them, with settings of their own.
class ReadLocalizeCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void readPrintsJson();
    void readPrintsText();
    void readReportsAnUnreadableSource();
    void readRefusesWhatTheSystemRefuses_data();
    void readRefusesWhatTheSystemRefuses();
    void localizeWritesAndMergesTheDictionary();
    void localizeLeavesABrokenDictionaryAlone();
    void localizeKeepsEveryTranslation();
    void unparsablePreviousVersionRefused_data();
    void unparsablePreviousVersionRefused();
    void unparsableInputRefusedInEveryFormat_data();
    void unparsableInputRefusedInEveryFormat();

private:
    using Run = qmtest::CliRun;
    // Uses the folder that init() made, so it can only be called once init() has run.
    Run run(const QStringList &arguments) const { return qmtest::runCli(arguments, m_dir->path()); }
    QString write(const QString &name, const QByteArray &bytes) const;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void ReadLocalizeCommandsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Returns an empty string when the file cannot be opened or is written short. It makes no folders,
// so a caller that names a subfolder has to create it first. Existing files are overwritten.
QString ReadLocalizeCommandsTest::write(const QString &name, const QByteArray &bytes) const
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    // Empty content is fine: zero bytes written equals a size of zero. The file closes when the
    // function returns, which flushes it before the tool is started.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

void ReadLocalizeCommandsTest::readPrintsJson()
{
    const QString source = write(u"Localizable.strings"_s, "\"greet\" = \"Hello\";\n\"bye\" = \"Goodbye\";\n\"t\" = \"\";\n");
    const QString previous = write(u"previous.strings"_s, "\"greet\" = \"Bonjour\";\n");
    const Run result = run({u"read"_s, source, u"--previous"_s, previous, u"--json"_s});
    QCOMPARE(result.exitCode, 0);
    const QJsonObject object = QJsonDocument::fromJson(result.out.toUtf8()).object();
    QCOMPARE(object.value(u"path").toString(), source);
    // greet is done through the previous version and bye has no translation. The entry with the
    // empty text counts as done, which makes 2 of 3.
    QCOMPARE(object.value(u"status").toString(), u"2/3"_s);
    QCOMPARE(object.value(u"initError").toString(), QString());
    const QJsonArray entries = object.value(u"entries").toArray();
    QCOMPARE(entries.size(), 3);
    // The whole object is compared, so a field added to or dropped from the JSON output shows up
    // here.
    QCOMPARE(entries.at(0).toObject(), (QJsonObject{{u"key"_s, u"greet"_s}, {u"base"_s, u"Hello"_s}, {u"translation"_s, u"Bonjour"_s}, {u"comment"_s, QString()}, {u"done"_s, true}}));
    QCOMPARE(entries.at(1).toObject().value(u"done"), QJsonValue(false));
    // A translation that does not exist is null, while a base text that exists but is empty is an
    // empty string. Users of the JSON rely on this difference.
    QCOMPARE(entries.at(2).toObject().value(u"translation"), QJsonValue(QJsonValue::Null));
    QCOMPARE(entries.at(2).toObject().value(u"base"), QJsonValue(QString()));
}

void ReadLocalizeCommandsTest::readPrintsText()
{
    const Run result = run({u"read"_s, qmtest::corpusPath(u"strings/growl-de-InfoPlist.strings"_s)});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains(u"\"CFBundleName\": \"Growl\" -> \"Growl\""_s), qPrintable(result.out));
    // Without a previous version nothing counts as done, even though the line above shows a text
    // on both sides of the arrow. Only the end is compared, since the folder before the file name
    // depends on the machine.
    QVERIFY(result.out.endsWith(u"growl-de-InfoPlist.strings: 0/2\n"_s));
}

void ReadLocalizeCommandsTest::readReportsAnUnreadableSource()
{
    // With --json the reason stands in initError on the standard output; without it, as in the
    // next run, it goes to the error stream. The exit code is 1 either way.
    const Run empty = run({u"read"_s, write(u"Empty.strings"_s, {}), u"--json"_s});
    QCOMPARE(empty.exitCode, 1);
    QVERIFY(!QJsonDocument::fromJson(empty.out.toUtf8()).object().value(u"initError").toString().isEmpty());
    // The content would pass as a strings table, so the refusal has to come from the file name.
    const Run refused = run({u"read"_s, write(u"notes.txt"_s, "\"a\" = \"b\";")});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY(!refused.err.isEmpty());
    // Texts the tool finds but cannot extract: its message, not an empty list.
    const Run noIds = run({u"read"_s, write(u"NoIds.xib"_s, "<?xml version=\"1.0\"?><archive type=\"com.apple.InterfaceBuilder3.Cocoa.XIB\" "
                                                            "version=\"8.00\"><data><object class=\"NSMenuItem\" id=\"7\">"
                                                            "<string key=\"NSTitle\">Quit</string></object></data></archive>")});
    // The archive holds one text, Quit, which is the 1 in the message. The id attribute on its
    // object is not what the tool takes for an object ID.
    QCOMPARE(noIds.exitCode, 1);
    QVERIFY2(noIds.err.contains(u"1 localizable texts found, but none on an object with an object ID"_s), qPrintable(noIds.err));
}

void ReadLocalizeCommandsTest::readRefusesWhatTheSystemRefuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The last pair would be dropped unseen.
    QTest::newRow("cut in a pair") << QByteArray("\"a\" = \"b\";\n\"c\" = \"d");
    // Read as MacRoman, the texts would be garbled.
    QTest::newRow("not UTF-8") << QByteArray("\"a\" = \"\xe9t\xe9\";\n");
    // The comment never closes, so it would swallow the pair for c.
    QTest::newRow("cut in a comment") << QByteArray("\"a\" = \"b\";\n/* \"c\" = \"d\";\n");
}

void ReadLocalizeCommandsTest::readRefusesWhatTheSystemRefuses()
{
    QFETCH(QByteArray, bytes);
    const Run result = run({u"read"_s, write(u"Localizable.strings"_s, bytes), u"--json"_s});
    QCOMPARE(result.exitCode, 1);
    const QString reason = QJsonDocument::fromJson(result.out.toUtf8()).object().value(u"initError").toString();
    // The three rows are damaged in different ways, so only the wording they share is compared.
    QVERIFY2(reason.contains(u"the system does not read"_s), qPrintable(result.out + result.err));
}

void ReadLocalizeCommandsTest::localizeWritesAndMergesTheDictionary()
{
    const QString first = write(u"Localizable.strings"_s, "\"greet\" = \"Hello\";\n\"bye\" = \"Goodbye\";\n");
    // write() does not create folders.
    QDir(m_dir->path()).mkpath(u"more"_s);
    const QString second = write(u"more/Other.strings"_s, "\"bye\" = \"Goodbye\";\n");
    const QString dictionary = write(u"dict.strings"_s, "\"Goodbye\" = \"Au revoir\";\n\"kept\" = \"gardé\";\n");
    const QString out = m_dir->filePath(u"out"_s);
    const Run result = run({u"localize"_s, first, second, u"--to"_s, out, u"--dictionary"_s, dictionary});
    QCOMPARE(result.exitCode, 0);
    // The table's key leads to its text and the text to the dictionary: bye is Goodbye, and
    // Goodbye is Au revoir.
    QCOMPARE(qm::dictionaryWithContentsOfFile(QDir(out).filePath(u"Localizable.strings"_s))->string(u"bye"_s),
             u"Au revoir"_s);
    // The second table comes from the subfolder more, but is written straight into the output
    // folder under its file name.
    QVERIFY(QFile::exists(QDir(out).filePath(u"Other.strings"_s)));
    const std::optional<qm::PlistDictionary> merged = qm::dictionaryWithContentsOfFile(dictionary);
    QVERIFY(merged);
    // Texts only: the keys of the tables never become dictionary pairs, nor untranslated texts.
    QCOMPARE(merged->keys(), (QStringList{u"Goodbye"_s, u"kept"_s}));
    QCOMPARE(merged->string(u"Goodbye"_s), u"Au revoir"_s);
    QCOMPARE(merged->string(u"kept"_s), u"gardé"_s);
}

// An identifier-keyed table, last release's translations (one left untranslated, one whose English
// lives in the program's code) and a dictionary that already knows "Open".
void ReadLocalizeCommandsTest::localizeKeepsEveryTranslation()
{
    QDir(m_dir->path()).mkpath(u"fr"_s);
    // Line endings are mixed on purpose: the comment ends in a plain line feed, the pairs in
    // carriage return and line feed. The written table must keep each as it was.
    const QString source = write(u"Localizable.strings"_s,
                                 "/* Menu */\n\"menu.open\" = \"Open\";\r\n\"menu.save\" = \"Save\";\r\n");
    const QString previous = write(u"fr/Localizable.strings"_s,
                                   "\"menu.open\" = \"Open\";\n\"menu.save\" = \"Enregistrer\";\n\"code.only\" = \"Code\";\n");
    const QString dictionary = write(u"dict.strings"_s, "\"Open\" = \"Ouvrir\";\n");
    const QString out = m_dir->filePath(u"out"_s);
    // Here --previous names a folder, and the table with the source's file name is taken from it.
    // The read runs further down pass the file itself.
    const Run result = run({u"localize"_s, source, u"--to"_s, out, u"--previous"_s, m_dir->filePath(u"fr"_s),
                            u"--dictionary"_s, dictionary});
    QCOMPARE(result.exitCode, 0);
    QFile written(QDir(out).filePath(u"Localizable.strings"_s));
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // menu.open keeps the previous version's Open although the dictionary offers Ouvrir: the
    // previous version goes before the dictionary. Only the text of menu.save changes; the
    // comment, the order and the line endings stay.
    QVERIFY2(bytes.startsWith("/* Menu */\n\"menu.open\" = \"Open\";\r\n\"menu.save\" = \"Enregistrer\";\r\n\r\n/* Not in"),
             bytes.constData());
    // A key that only the previous version has is appended under a comment of its own, with the
    // line ending used by the source's pairs.
    QVERIFY2(bytes.endsWith("*/\r\n\"code.only\" = \"Code\";\r\n"), bytes.constData());
    const std::optional<qm::PlistDictionary> merged = qm::dictionaryWithContentsOfFile(dictionary);
    QVERIFY(merged);
    // Open keeps the dictionary's own translation, because the previous version left it
    // untranslated. Save is learned from the previous version. Code is not added, since no base
    // text is known for it.
    QCOMPARE(merged->keys(), (QStringList{u"Open"_s, u"Save"_s}));
    QCOMPARE(merged->string(u"Open"_s), u"Ouvrir"_s);
    QCOMPARE(merged->string(u"Save"_s), u"Enregistrer"_s);

    const Run shown = run({u"read"_s, source, u"--previous"_s, previous});
    QCOMPARE(shown.exitCode, 0);
    // The text output shows the comment with its delimiters, while the JSON below gives only the
    // words inside them.
    QVERIFY2(shown.out.contains(u"    /* Menu */\n"_s), qPrintable(shown.out));
    QVERIFY2(shown.out.contains(u"1 obsolete (not in the base file, kept from the previous version):\n  \"code.only\" -> \"Code\"\n"_s),
             qPrintable(shown.out));
    const QJsonObject json = QJsonDocument::fromJson(run({u"read"_s, source, u"--previous"_s, previous, u"--json"_s}).out.toUtf8()).object();
    QCOMPARE(json.value(u"entries").toArray().at(0).toObject().value(u"comment").toString(), u"Menu"_s);
    QCOMPARE(json.value(u"obsolete").toArray(), (QJsonArray{QJsonObject{{u"key"_s, u"code.only"_s}, {u"translation"_s, u"Code"_s}}}));
}

// A previous version that does not parse would let the base texts go out over the translations: read
// and localize name its line and stop, unless --force says to go on without it.
void ReadLocalizeCommandsTest::unparsablePreviousVersionRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("read") << u"read"_s;
    QTest::newRow("localize") << u"localize"_s;
}

void ReadLocalizeCommandsTest::unparsablePreviousVersionRefused()
{
    QFETCH(QString, command);
    const QString source = write(u"Localizable.strings"_s, "\"a\" = \"A\";\n");
    QByteArray broken;
    for (int i = 1; i < 50; ++i)
        broken += "\"k" + QByteArray::number(i) + "\" = \"v\";\n";
    broken += "\"k50\" = \"v\"\n\"k51\" = \"v\";\n";
    const QString previous = write(u"previous.strings"_s, broken);
    const QString out = m_dir->filePath(u"out"_s);
    QStringList arguments{command, source, u"--previous"_s, previous};
    // localize also needs a folder to write to; read gets no such option.
    if (command == u"localize")
        arguments << u"--to"_s << out;
    const Run refused = run(arguments);
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(previous + u":51:"_s), qPrintable(refused.err));
    QVERIFY2(refused.err.contains(u"--force"_s), qPrintable(refused.err));
    // The refusal has to come before anything is written.
    QVERIFY(!QFile::exists(QDir(out).filePath(u"Localizable.strings"_s)));

    // This appends to the same list, so the forced run differs from the refused one by the option
    // alone. The problem is still reported, but the exit code becomes 0.
    const Run forced = run(arguments << u"--force"_s);
    QCOMPARE(forced.exitCode, 0);
    QVERIFY2(forced.err.contains(previous + u":51:"_s), qPrintable(forced.err));
    // Of the two commands, localize alone writes a table.
    QCOMPARE(QFile::exists(QDir(out).filePath(u"Localizable.strings"_s)), command == u"localize");
}

// Whatever the source's format, a dictionary or previous version that is there but does not read
// stops the read with its path, as it does for strings files.
void ReadLocalizeCommandsTest::unparsableInputRefusedInEveryFormat_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("option");
    const QString plist = qmtest::corpusPath(u"plist/growl-GrowlHelperApp-Info.plist"_s);
    const QString rules = qmtest::corpusPath(u"modern/visualdiffer-stringsdict/en.lproj/Localizable.stringsdict"_s);
    const QString xib = qmtest::corpusPath(u"xib/02-vienna-generalpreferencesview-en/GeneralPreferencesView.xib"_s);
    QTest::newRow("property list, dictionary") << plist << u"--dictionary"_s;
    QTest::newRow("property list, previous version") << plist << u"--previous"_s;
    QTest::newRow("plural rules, dictionary") << rules << u"--dictionary"_s;
    QTest::newRow("interface file, dictionary") << xib << u"--dictionary"_s;
}

void ReadLocalizeCommandsTest::unparsableInputRefusedInEveryFormat()
{
    QFETCH(QString, source);
    QFETCH(QString, option);
    QVERIFY(QFile::exists(source));
    const QString broken = write(u"broken.strings"_s, "\"a\" = \"b\";\n\"c\" = \"d\"\n\"e\" = \"f\";\n");
    const Run refused = run({u"read"_s, source, option, broken});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(broken + u":3:"_s), qPrintable(refused.err));
    QCOMPARE(run({u"read"_s, source, option, broken, u"--force"_s}).exitCode, 0);
}

void ReadLocalizeCommandsTest::localizeLeavesABrokenDictionaryAlone()
{
    const QString source = write(u"Localizable.strings"_s, "\"greet\" = \"Hello\";\n");
    // The two quotes close around the first words, which leaves x where an equals sign is due, so
    // this is no strings table.
    const QByteArray broken = "\"unterminated = \"x\n";
    const QString dictionary = write(u"dict.strings"_s, broken);
    const Run result = run({u"localize"_s, source, u"--to"_s, m_dir->filePath(u"out"_s), u"--dictionary"_s, dictionary});
    QCOMPARE(result.exitCode, 1);
    QFile file(dictionary);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Bytes are compared rather than pairs: a dictionary that cannot be read must not be
    // rewritten, or its entries would be lost.
    QCOMPARE(file.readAll(), broken);
}

QM_TEST(ReadLocalizeCommandsTest)
#include "tst_readlocalizecommands.moc"
