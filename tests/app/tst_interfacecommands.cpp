/*
 * Reads and localizes one interface file through the command-line tool, with ibtool and with
 * nibtool. Each row writes a system version into the settings file before the tool starts, and
 * that setting alone selects the program used. The source, its French version and a dictionary are
 * copied into a temporary folder for each row, because localize also writes to the dictionary.
 * Both tests end by checking that the source folder holds nothing but the source.
 */
#include "platform/files.h"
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

// quillmere-cli read and localize on an interface file, through either tool as the system version
// in the settings picks it; the older tool's read finishes on the event loop.
class InterfaceCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(m_dir->path()).mkpath(u"English.lproj"_s) && QDir(m_dir->path()).mkpath(u"French.lproj"_s));
        for (const QString &name : {u"English.lproj/MainMenu.xib"_s, u"French.lproj/MainMenu.xib"_s, u"English-French.strings"_s})
            QVERIFY(QFile::copy(qmtest::testDataPath(u"engine/interface/"_s + name), m_dir->filePath(name)));
        // A copy keeps the permissions of its original, which may be read-only in a source tree,
        // and localize has to write to this file.
        QFile::setPermissions(m_dir->filePath(u"English-French.strings"_s), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void read_data()
    {
        QTest::addColumn<QString>("systemVersion");
        QTest::addColumn<QString>("status");
        // The two tools do not report the same number of texts for one file: 16 here and 13 from
        // nibtool. Five are translated in either case.
        QTest::newRow("ibtool") << u"10.6.8"_s << u"5/16"_s;
        QTest::newRow("nibtool") << u"10.4.11"_s << u"5/13"_s;
    }
    void read()
    {
        QFETCH(QString, systemVersion);
        QFETCH(QString, status);
        const Run result = run(systemVersion, {u"read"_s, m_dir->filePath(u"English.lproj/MainMenu.xib"_s), u"--previous"_s,
                                               m_dir->filePath(u"French.lproj"_s), u"--dictionary"_s,
                                               m_dir->filePath(u"English-French.strings"_s), u"--json"_s});
        // Compared before the exit code, so a failing run shows its message in the test's output.
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        const QJsonObject object = QJsonDocument::fromJson(result.out.toUtf8()).object();
        QCOMPARE(object.value(u"status").toString(), status);
        QCOMPARE(object.value(u"initError").toString(), QString());
        QJsonObject about;
        // Searched by text, since the place of an entry may differ between the tools. If it is not
        // found, `about` stays empty and the comparison below fails.
        for (const QJsonValue entry : object.value(u"entries").toArray()) {
            if (entry.toObject().value(u"base").toString() == u"About Sample")
                about = entry.toObject();
        }
        QCOMPARE(about.value(u"translation").toString(), u"À propos de Sample"_s);
        QVERIFY(about.value(u"done").toBool());
        // A read may not leave converted copies or other working files beside the source.
        QCOMPARE(*qm::contentsOfFolderAtPath(m_dir->filePath(u"English.lproj"_s)), QStringList{u"MainMenu.xib"_s});
    }

    void localize_data()
    {
        QTest::addColumn<QString>("systemVersion");
        QTest::newRow("ibtool") << u"10.6.8"_s;
        QTest::newRow("nibtool") << u"10.4.11"_s;
    }
    void localize()
    {
        QFETCH(QString, systemVersion);
        // Not created here: localize has to make the output folder itself.
        const QString out = m_dir->filePath(u"out"_s);
        const Run result = run(systemVersion, {u"localize"_s, m_dir->filePath(u"English.lproj/MainMenu.xib"_s), u"--to"_s, out,
                                               u"--previous"_s, m_dir->filePath(u"French.lproj"_s), u"--dictionary"_s,
                                               m_dir->filePath(u"English-French.strings"_s)});
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        QVERIFY(QFileInfo(out + u"/MainMenu.xib"_s).isFile());
        QVERIFY(qm::readFile(out + u"/MainMenu.xib"_s)->contains("À propos de Sample"));
        // Read again after the run, because --dictionary names a file that localize both takes
        // translations from and adds them to.
        const std::optional<qm::PlistDictionary> dictionary =
            qm::dictionaryWithContentsOfFile(m_dir->filePath(u"English-French.strings"_s));
        QVERIFY(dictionary);
        QCOMPARE(dictionary->string(u"About Sample"_s), u"À propos de Sample"_s);
        // Left untranslated in the previous version: the dictionary's translation stays.
        QCOMPARE(dictionary->string(u"Paste"_s), u"Coller"_s);
        QCOMPARE(*qm::contentsOfFolderAtPath(m_dir->filePath(u"English.lproj"_s)), QStringList{u"MainMenu.xib"_s});
    }

private:
    using Run = qmtest::CliRun;
    Run run(const QString &systemVersion, const QStringList &arguments) const
    {
        // The settings must be on disk before the process starts, since it reads them from its
        // home folder. With 10.6.8 the file has SystemVersion=10.6.8 under [General]. If it cannot
        // be written, the tool is not started and a default result goes back.
        if (!qm::writeFileAtomically(m_dir->filePath(u"defaults.ini"_s), "[General]\nSystemVersion=" + systemVersion.toUtf8() + "\n"))
            return {};
        return qmtest::runCli(arguments, m_dir->path());
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

QM_TEST(InterfaceCommandsTest)
#include "tst_interfacecommands.moc"
