#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// quillmere-cli plist, run as the user runs it.
class PlistCommandTest : public QObject {
    Q_OBJECT
private slots:
    void printsJsonInTheMapsOrder();
    void printsTheTextForm();
    void reportsWhereTheFileBreaks();

private:
    using Run = qmtest::CliRun;
    static Run run(const QStringList &arguments)
    {
        return qmtest::runCli(QStringList{u"plist"_s} + arguments, QDir::homePath());
    }
};

void PlistCommandTest::printsJsonInTheMapsOrder()
{
    const Run result = run({qmtest::corpusPath(u"plist/sparkle-framework-built-SUStatus.nib"_s), u"--json"_s});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.out.startsWith(u"{\n  \"$version\": 100000,\n  \"$top\": {\n    \"IB.objectdata\": {\"CF$UID\": 1}\n  },"_s));
    const Run defaults = run({qmtest::corpusPath(u"plist/quicksilver-QSDefaults.plist"_s), u"--json"_s});
    QCOMPARE(defaults.exitCode, 0);
    QVERIFY(defaults.out.contains(u"{\"$data\": \""_s));
    QVERIFY(defaults.out.contains(u": true"_s));
}

void PlistCommandTest::printsTheTextForm()
{
    const Run result = run({qmtest::corpusPath(u"strings/growl-de-InfoPlist.strings"_s)});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, u"{\n\tCFBundleName = Growl;\n\tNSHumanReadableCopyright = \"Copyright (c) 2004-2011, Growl Team.\";\n}\n"_s);
}

void PlistCommandTest::reportsWhereTheFileBreaks()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Broken.strings"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\"a\" = \"b\";\n\"c\" = \"d\"\n");
    file.close();
    const Run result = run({path});
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.out.isEmpty());
    QCOMPARE(result.err, path + u":3:1: missing semicolon\n"_s);
}

QM_TEST(PlistCommandTest)
#include "tst_plistcommand.moc"
