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
    void localizeWritesAndMergesTheDictionary();
    void localizeLeavesABrokenDictionaryAlone();

private:
    using Run = qmtest::CliRun;
    Run run(const QStringList &arguments) const { return qmtest::runCli(arguments, m_dir->path()); }
    QString write(const QString &name, const QByteArray &bytes) const;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void ReadLocalizeCommandsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString ReadLocalizeCommandsTest::write(const QString &name, const QByteArray &bytes) const
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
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
    QCOMPARE(object.value(u"status").toString(), u"2/3"_s);
    QCOMPARE(object.value(u"initError").toString(), QString());
    const QJsonArray entries = object.value(u"entries").toArray();
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.at(0).toObject(), (QJsonObject{{u"key"_s, u"greet"_s}, {u"base"_s, u"Hello"_s}, {u"translation"_s, u"Bonjour"_s}, {u"done"_s, true}}));
    QCOMPARE(entries.at(1).toObject().value(u"done"), QJsonValue(false));
    QCOMPARE(entries.at(2).toObject().value(u"translation"), QJsonValue(QJsonValue::Null));
    QCOMPARE(entries.at(2).toObject().value(u"base"), QJsonValue(QString()));
}

void ReadLocalizeCommandsTest::readPrintsText()
{
    const Run result = run({u"read"_s, qmtest::corpusPath(u"strings/growl-de-InfoPlist.strings"_s)});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains(u"\"CFBundleName\": \"Growl\" -> \"Growl\""_s), qPrintable(result.out));
    QVERIFY(result.out.endsWith(u"growl-de-InfoPlist.strings: 0/2\n"_s));
}

void ReadLocalizeCommandsTest::readReportsAnUnreadableSource()
{
    const Run empty = run({u"read"_s, write(u"Empty.strings"_s, {}), u"--json"_s});
    QCOMPARE(empty.exitCode, 1);
    QVERIFY(!QJsonDocument::fromJson(empty.out.toUtf8()).object().value(u"initError").toString().isEmpty());
    const Run refused = run({u"read"_s, write(u"notes.txt"_s, "\"a\" = \"b\";")});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY(!refused.err.isEmpty());
}

void ReadLocalizeCommandsTest::localizeWritesAndMergesTheDictionary()
{
    const QString first = write(u"Localizable.strings"_s, "\"greet\" = \"Hello\";\n\"bye\" = \"Goodbye\";\n");
    QDir(m_dir->path()).mkpath(u"more"_s);
    const QString second = write(u"more/Other.strings"_s, "\"bye\" = \"Goodbye\";\n");
    const QString dictionary = write(u"dict.strings"_s, "\"Goodbye\" = \"Au revoir\";\n\"kept\" = \"gardé\";\n");
    const QString out = m_dir->filePath(u"out"_s);
    const Run result = run({u"localize"_s, first, second, u"--to"_s, out, u"--dictionary"_s, dictionary});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(qm::dictionaryWithContentsOfFile(QDir(out).filePath(u"Localizable.strings"_s))->string(u"bye"_s),
             u"Au revoir"_s);
    QVERIFY(QFile::exists(QDir(out).filePath(u"Other.strings"_s)));
    const std::optional<qm::PlistDictionary> merged = qm::dictionaryWithContentsOfFile(dictionary);
    QVERIFY(merged);
    QCOMPARE(merged->keys(), (QStringList{u"Goodbye"_s, u"kept"_s, u"greet"_s, u"bye"_s}));
    QCOMPARE(merged->string(u"bye"_s), u"Au revoir"_s);
    QCOMPARE(merged->string(u"kept"_s), u"gardé"_s);
}

void ReadLocalizeCommandsTest::localizeLeavesABrokenDictionaryAlone()
{
    const QString source = write(u"Localizable.strings"_s, "\"greet\" = \"Hello\";\n");
    const QByteArray broken = "\"unterminated = \"x\n";
    const QString dictionary = write(u"dict.strings"_s, broken);
    const Run result = run({u"localize"_s, source, u"--to"_s, m_dir->filePath(u"out"_s), u"--dictionary"_s, dictionary});
    QCOMPARE(result.exitCode, 1);
    QFile file(dictionary);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), broken);
}

QM_TEST(ReadLocalizeCommandsTest)
#include "tst_readlocalizecommands.moc"
