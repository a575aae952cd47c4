#include "tests/testsupport.h"
#include "tests/tools/toolrun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Every bad input ends with a message on standard error, a non-zero exit and no output file.
class BadInputTest : public QObject {
    Q_OBJECT
private slots:
    void refused_data()
    {
        QTest::addColumn<QByteArray>("source"); // bytes of SOURCE; "@missing", "@nibfolder" for those cases
        QTest::addColumn<QString>("mode");
        const QByteArray good = fileBytes(qmtest::corpusPath(u"xib/01-sparkle-suupdatealert-de/SUUpdateAlert.xib"_s));
        const QByteArray compiled = fileBytes(
            qmtest::corpusPath(u"xib/06-vienna-generalpreferences-archive/GeneralPreferences.nib/keyedobjects.nib"_s));
        const QList<std::pair<const char *, QByteArray>> sources{
            {"malformed XML", good.left(good.size() / 2)},
            {"mismatched tags", "<?xml version=\"1.0\"?><document type=\"com.apple.InterfaceBuilder3.Cocoa.XIB\"><a></b></document>"},
            {"not an interface file", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>"},
            {"not XML", "\"a\" = \"b\";\n"},
            {"invalid UTF-8", "<?xml version=\"1.0\"?><document type=\"com.apple.InterfaceBuilder3.Cocoa.XIB\">\xC3\x28</document>"},
            {"empty file", QByteArray()},
            {"compiled nib", compiled},
            {"missing file", "@missing"},
            {"nib folder without designable.nib", "@nibfolder"},
            {"texts on objects without an object ID",
             "<?xml version=\"1.0\"?><archive type=\"com.apple.InterfaceBuilder3.Cocoa.XIB\" version=\"8.00\"><data>"
             "<object class=\"NSMenuItem\" id=\"1234\"><string key=\"NSTitle\">Quit</string></object>"
             "<object class=\"IBObjectContainer\" key=\"IBDocument.Objects\"/></data></archive>"},
        };
        for (const char *mode : {"generate", "write", "list", "nibwrite"})
            for (const auto &[name, bytes] : sources)
                QTest::newRow(qPrintable(QString::fromLatin1(name) + u", "_s + QString::fromLatin1(mode)))
                    << bytes << QString::fromLatin1(mode);
    }

    void refused()
    {
        QFETCH(QByteArray, source);
        QFETCH(QString, mode);
        QTemporaryDir work;
        QString path = work.filePath(u"In.xib"_s);
        if (source == "@nibfolder") {
            path = work.filePath(u"In.nib"_s);
            QVERIFY(QDir().mkpath(path));
            QFile::copy(qmtest::corpusPath(u"xib/06-vienna-generalpreferences-archive/GeneralPreferences.nib/keyedobjects.nib"_s),
                        path + u"/keyedobjects.nib"_s);
        } else if (source != "@missing") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(source);
        }
        const QString strings = work.filePath(u"t.strings"_s);
        QFile file(strings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\"5.title\" = \"x\";\n");
        file.close();
        const QString out = work.filePath(mode == u"generate" ? u"Out.strings"_s : u"Out.xib"_s);
        ToolRun run;
        if (mode == u"generate")
            run = runTool(u"ibtool"_s, {u"--generate-stringsfile"_s, out, path});
        else if (mode == u"write")
            run = runTool(u"ibtool"_s, {path, u"--strings-file"_s, strings, u"--write"_s, out});
        else if (mode == u"list")
            run = runTool(u"nibtool"_s, {u"-L"_s, u"-8"_s, path});
        else
            run = runTool(u"nibtool"_s, {u"-8"_s, u"-d"_s, strings, u"-w"_s, out, path});
        QVERIFY(!run.crashed);
        QVERIFY(run.exitCode != 0);
        QVERIFY(!run.standardError.isEmpty());
        QVERIFY(run.standardOutput.isEmpty());
        QCOMPARE(QDir(work.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).contains(QFileInfo(out).fileName()),
                 false);
    }

    // A target that cannot be written: no file appears, and one that was there stays as it was.
    void unwritableTarget_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::newRow("ibtool generate") << u"generate"_s;
        QTest::newRow("ibtool write") << u"write"_s;
        QTest::newRow("nibtool write") << u"nibwrite"_s;
    }

    void unwritableTarget()
    {
        QFETCH(QString, tool);
        QTemporaryDir work;
        const QString source = qmtest::corpusPath(u"xib/01-sparkle-suupdatealert-de/SUUpdateAlert.xib"_s);
        const QString strings = work.filePath(u"t.strings"_s);
        QFile file(strings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\"5.title\" = \"x\";\n");
        file.close();
        for (const QString &out : {work.filePath(u"no/such/folder/Out.xib"_s), work.path()}) {
            ToolRun run;
            if (tool == u"generate")
                run = runTool(u"ibtool"_s, {u"--generate-stringsfile"_s, out, source});
            else if (tool == u"write")
                run = runTool(u"ibtool"_s, {source, u"--strings-file"_s, strings, u"--write"_s, out});
            else
                run = runTool(u"nibtool"_s, {u"-8"_s, u"-d"_s, strings, u"-w"_s, out, source});
            QVERIFY(run.exitCode != 0);
            QVERIFY(!run.standardError.isEmpty());
        }
        QVERIFY(!QFileInfo::exists(work.filePath(u"no"_s)));
        QVERIFY(QFileInfo(work.path()).isDir());
    }

    void missingStringsFile()
    {
        QTemporaryDir work;
        const QString out = work.filePath(u"Out.xib"_s);
        const ToolRun run = runTool(u"ibtool"_s, {qmtest::corpusPath(u"xib/01-sparkle-suupdatealert-de/SUUpdateAlert.xib"_s),
                                                  u"--strings-file"_s, work.filePath(u"none.strings"_s), u"--write"_s, out});
        QVERIFY(run.exitCode != 0);
        QVERIFY(!run.standardError.isEmpty());
        QVERIFY(!QFileInfo::exists(out));
    }

    void badCommandLines_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("ibtool without arguments") << u"ibtool"_s << QStringList();
        QTest::newRow("ibtool option without value") << u"ibtool"_s << QStringList{u"a.xib"_s, u"--write"_s};
        QTest::newRow("ibtool unknown option") << u"ibtool"_s << QStringList{u"--frobnicate"_s, u"a.xib"_s};
        QTest::newRow("ibtool two documents") << u"ibtool"_s << QStringList{u"--generate-stringsfile"_s, u"o"_s, u"a.xib"_s, u"b.xib"_s};
        QTest::newRow("nibtool no mode") << u"nibtool"_s << QStringList{u"-8"_s, u"a.xib"_s};
        QTest::newRow("nibtool write without dictionary") << u"nibtool"_s << QStringList{u"-w"_s, u"o.xib"_s, u"a.xib"_s};
    }

    void badCommandLines()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        const ToolRun run = runTool(tool, arguments);
        QVERIFY(!run.crashed);
        QVERIFY(run.exitCode != 0);
        QVERIFY(!run.standardError.isEmpty());
    }
};

QM_TEST(BadInputTest)
#include "tst_badinput.moc"
