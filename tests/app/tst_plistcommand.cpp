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
    void printsEveryTextInUtf8WithItsEscapes();
    void countsTheRootsEntries_data();
    void countsTheRootsEntries();
    void refusesCountWithJson();
    void reportsWhereTheFileBreaks();
    void saysWhyAFileDoesNotRead_data();
    void saysWhyAFileDoesNotRead();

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
    // In this file $version comes before $top, while sorted keys would put $top first, so output
    // that sorts the map fails here.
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

// Escapes, characters past ASCII, a pair of surrogates and lone ones (which JSON escapes, and the
// text form writes as the replacement character).
void PlistCommandTest::printsEveryTextInUtf8WithItsEscapes()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Texts.strings"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\"k1\" = \"\\UD83D\";\n\"k2\" = \"a\\UDC00b\";\n\"k3\" = \"\xF0\x9F\x98\x80\\\"\\\\\\n\\t\\r\\U0001\";\n"
               "\"k4\" = \"\xC3\xA9\xE4\xB8\xAD A\";\n\"k5\" = \"A\\UD83D\";\n");
    file.close();
    const Run text = run({path});
    QCOMPARE(text.exitCode, 0);
    QCOMPARE(text.out, u"{\n\tk1 = \"\uFFFD\";\n\tk2 = \"a\uFFFDb\";\n\tk3 = \"\U0001F600\\\"\\\\\\n\\t\\r\\U0001\";\n"
                       u"\tk4 = \"\u00E9\u4E2D A\";\n\tk5 = \"A\uFFFD\";\n}\n"_s);
    const Run json = run({path, u"--json"_s});
    QCOMPARE(json.exitCode, 0);
    QCOMPARE(json.out, u"{\n  \"k1\": \"\\uD83D\",\n  \"k2\": \"a\\uDC00b\",\n  \"k3\": \"\U0001F600\\\"\\\\\\n\\t\\r\\u0001\",\n"
                       u"  \"k4\": \"\u00E9\u4E2D A\",\n  \"k5\": \"A\\uD83D\"\n}\n"_s);
}

void PlistCommandTest::countsTheRootsEntries_data()
{
    QTest::addColumn<QString>("corpusFile"); // or, when empty, the bytes below in a file of its own
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("count");
    QTest::newRow("binary map") << u"plist/sparkle-framework-built-SUStatus.nib"_s << QByteArray() << u"4"_s;
    QTest::newRow("XML map") << u"plist/quicksilver-QSDefaults.plist"_s << QByteArray() << u"41"_s;
    QTest::newRow("strings file") << u"strings/growl-de-InfoPlist.strings"_s << QByteArray() << u"2"_s;
    // Only the root's own items count: the string, the integer and the empty dict make 3.
    QTest::newRow("array") << QString() << QByteArray("<plist><array><string>a</string><integer>1</integer><dict/></array></plist>") << u"3"_s;
    // A root that is neither map nor array counts as one entry.
    QTest::newRow("lone value") << QString() << QByteArray("<plist><string>a</string></plist>") << u"1"_s;
}

void PlistCommandTest::countsTheRootsEntries()
{
    QFETCH(QString, corpusFile);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, count);
    QTemporaryDir folder;
    QString path = folder.filePath(u"List.plist"_s);
    if (corpusFile.isEmpty()) {
        // The file closes at the end of this block, so the bytes are written out before the tool
        // reads them.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    } else {
        path = qmtest::corpusPath(corpusFile);
    }
    const Run result = run({path, u"--count"_s});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, count + u'\n');
}

void PlistCommandTest::refusesCountWithJson()
{
    const Run result = run({qmtest::corpusPath(u"plist/quicksilver-QSDefaults.plist"_s), u"--count"_s, u"--json"_s});
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.out.isEmpty());
    QVERIFY(result.err.contains(u"usage: quillmere-cli plist FILE [--json | --count]"_s));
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

void PlistCommandTest::saysWhyAFileDoesNotRead_data()
{
    QTest::addColumn<QString>("name"); // in a folder of its own: written from bytes, or a folder when they are null
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << u"Missing.plist"_s << QByteArray() << u"no such file"_s;
    QTest::newRow("a folder") << u"Folder.plist"_s << QByteArray() << u"not a regular file"_s;
    QTest::newRow("empty") << u"Empty.plist"_s << QByteArray("") << u"the file is empty"_s;
    QTest::newRow("broken binary list")
        << u"Broken.plist"_s << QByteArray("bplist00\x01\x02", 10)
        << u"not a valid binary property list: its trailer's offsets or sizes are out of range"_s;
}

void PlistCommandTest::saysWhyAFileDoesNotRead()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    if (!bytes.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    } else if (name.startsWith(u"Folder")) {
        QVERIFY(QDir().mkpath(path));
    }
    for (const QStringList &options : {QStringList(), QStringList{u"--count"_s}}) {
        const Run result = run(QStringList{path} + options);
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.out.isEmpty());
        QCOMPARE(result.err, path + u": "_s + reason + u'\n');
    }
}

QM_TEST(PlistCommandTest)
#include "tst_plistcommand.moc"
