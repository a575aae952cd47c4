/*
 * Runs the project subcommands new, add, show and check in sequence on one project file and checks
 * what each leaves behind. A test creates app.qmproj with new, writes small source files beside
 * it, adds them, and then reads the state back through show, as JSON or as text, or through check.
 * The refusal tests compare the project's bytes before and after a failing command instead. The
 * tests share just the temporary folder that init() replaces, so the steps within a test depend on
 * each other but the tests do not.
 */
#include "tests/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// quillmere-cli project, run as the user runs it, with settings and an Application Support folder of its own.
class ProjectCommandTest : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this before each test function and again before each row of a data-driven one,
    // so no row sees another's files. If the check fails, QTest skips the test function that would
    // follow.
    void init()
    {
        // Assigning the new folder destroys the old QTemporaryDir, which deletes its directory
        // with the files in it.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void newShowAndAdd()
    {
        const QString project = m_dir->filePath(u"app.qmproj"_s);
        QCOMPARE(run({u"project"_s, u"new"_s, project, u"--title"_s, u"My App"_s, u"--base"_s, u"English"_s,
                      u"--target"_s, u"zh-Hans"_s})
                     .exitCode,
                 0);
        const QString menu = write(u"Menu.strings"_s, "\"Open\" = \"Open\";\n\"Quit\" = \"Quit\";\n");
        const QString alerts = write(u"Alerts.strings"_s, "\"Gone\" = \"Gone\";\n");
        // It has the same file name as the source in a folder of its own, since --previous is
        // given that folder and the counterpart is found inside it. Alerts.strings has none there,
        // and the add still succeeds.
        const QString previous = write(u"previous/Menu.strings"_s, "\"Open\" = \"打开\";\n");
        const Run added = run({u"project"_s, u"add"_s, project, menu, alerts, u"--previous"_s, m_dir->filePath(u"previous"_s)});
        QVERIFY2(added.exitCode == 0, qPrintable(added.err));

        const Run shown = run({u"project"_s, u"show"_s, project, u"--json"_s});
        QCOMPARE(shown.exitCode, 0);
        const QJsonObject json = QJsonDocument::fromJson(shown.out.toUtf8()).object();
        QCOMPARE(json.value(u"title"_s).toString(), u"My App"_s);
        QCOMPARE(json.value(u"base"_s).toInt(), 1);
        // The languages went in as a name and a code, but the JSON holds numbers: zh-Hans comes
        // back as 15, the number the text form prints beside Chinese (Simplified).
        QCOMPARE(json.value(u"target"_s).toInt(), 15);
        const QJsonArray files = json.value(u"files"_s).toArray();
        QCOMPARE(files.size(), 2);
        // Files keep the order of the command line: Menu.strings stays ahead of Alerts.strings,
        // which sorting by name would turn round.
        QCOMPARE(files.at(0).toObject().value(u"path"_s).toString(), menu);
        // Of the texts Open and Quit the previous file translates just Open, hence 1 of 2.
        QCOMPARE(files.at(0).toObject().value(u"status"_s).toString(), u"1/2"_s);
        QCOMPARE(files.at(1).toObject().value(u"path"_s).toString(), alerts);

        const Run text = run({u"project"_s, u"show"_s, project});
        QCOMPARE(text.exitCode, 0);
        QVERIFY(text.out.contains(u"Target language: 15 Chinese (Simplified)"_s));
        QVERIFY(text.out.contains(u"1/2  "_s + menu));
    }

    // The rows hold capitalised placeholders because the temporary folder's path is not known
    // here; the test function swaps in real paths. Exit code 2 stands for a command that is wrong
    // in itself (language, subcommand or option), and 1 for one that is well formed but fails on
    // its files.
    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("unknown language") << QStringList{u"new"_s, u"NEW"_s, u"--base"_s, u"Klingon"_s, u"--target"_s, u"2"_s} << 2;
        QTest::newRow("existing file") << QStringList{u"new"_s, u"PROJECT"_s, u"--base"_s, u"1"_s, u"--target"_s, u"2"_s} << 1;
        QTest::newRow("unknown kind") << QStringList{u"add"_s, u"PROJECT"_s, u"SOURCE.txt"_s} << 1;
        QTest::newRow("missing source") << QStringList{u"add"_s, u"PROJECT"_s, u"nowhere.strings"_s} << 1;
        QTest::newRow("previous version that does not parse")
            << QStringList{u"add"_s, u"PROJECT"_s, u"GOOD.strings"_s, u"--previous"_s, u"BAD.strings"_s} << 1;
        // Its texts sit on objects without an object ID: the tool finds texts and can extract none.
        QTest::newRow("interface file that yields nothing")
            << QStringList{u"add"_s, u"PROJECT"_s, u"NOIDS.xib"_s} << 1;
        QTest::newRow("unknown subcommand") << QStringList{u"frobnicate"_s, u"PROJECT"_s} << 2;
        QTest::newRow("unknown option") << QStringList{u"show"_s, u"PROJECT"_s, u"--yaml"_s} << 2;
    }
    void refusalsChangeNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        const QString project = m_dir->filePath(u"app.qmproj"_s);
        QCOMPARE(run({u"project"_s, u"new"_s, project, u"--base"_s, u"1"_s, u"--target"_s, u"2"_s}).exitCode, 0);
        // The snapshot has to come after the project is created and before the refused command, or
        // the comparison at the end would show nothing.
        const QByteArray before = contents(project);
        const QString source = write(u"SOURCE.txt"_s, "text");
        const QString good = write(u"GOOD.strings"_s, "\"a\" = \"A\";\n");
        const QString bad = write(u"BAD.strings"_s, "\"a\" = \"Ah\"\n");
        const QString noIds = write(u"NOIDS.xib"_s, "<?xml version=\"1.0\"?><archive type=\"com.apple.InterfaceBuilder3.Cocoa.XIB\" "
                                                    "version=\"8.00\"><data><object class=\"NSMenuItem\" id=\"7\">"
                                                    "<string key=\"NSTitle\">Quit</string></object></data></archive>");
        // PROJECT and NEW are replaced wherever they occur in an argument, while the source names
        // must match whole. The replacement is case-sensitive, so the subcommand "new" stays as it
        // is. "nowhere.strings" matches no placeholder and reaches the tool as a file that was not
        // created.
        for (QString &argument : arguments) {
            argument.replace(u"PROJECT"_s, project).replace(u"NEW"_s, m_dir->filePath(u"new.qmproj"_s));
            if (argument == u"SOURCE.txt")
                argument = source;
            else if (argument == u"GOOD.strings")
                argument = good;
            else if (argument == u"BAD.strings")
                argument = bad;
            else if (argument == u"NOIDS.xib")
                argument = noIds;
        }
        const Run result = run(QStringList{u"project"_s} + arguments);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY(!result.err.isEmpty());
        // Just the row with the xib contains this path after the substitution; its message must
        // name both the file and the reason.
        if (arguments.contains(noIds))
            QVERIFY2(result.err.contains(noIds + u": ibtool failed with exit status 1"_s)
                         && result.err.contains(u"none on an object with an object ID"_s),
                     qPrintable(result.err));
        QCOMPARE(contents(project), before);
        // The unknown-language row is the one that names this path: a refused "new" must not leave
        // a project file behind.
        QVERIFY(!QFile::exists(m_dir->filePath(u"new.qmproj"_s)));
    }

    // The previous version's translations that the base file lacks stay in the project, and show and
    // check list them; a previous version that does not parse is added only with --force.
    void obsoletePairsListed()
    {
        const QString project = m_dir->filePath(u"app.qmproj"_s);
        QCOMPARE(run({u"project"_s, u"new"_s, project, u"--base"_s, u"English"_s, u"--target"_s, u"French"_s}).exitCode, 0);
        QDir(m_dir->path()).mkpath(u"fr"_s);
        const QString source = write(u"Localizable.strings"_s, "\"a\" = \"A\";\n");
        write(u"fr/Localizable.strings"_s, "\"a\" = \"Ah\";\n\"code.only\" = \"Code\";\n");
        const QString broken = write(u"Broken.strings"_s, "\"b\" = \"B\";\n");
        write(u"fr/Broken.strings"_s, "\"b\" = \"Bé\"\n");
        const Run added = run({u"project"_s, u"add"_s, project, source, u"--previous"_s, m_dir->filePath(u"fr"_s)});
        QCOMPARE(added.exitCode, 0);
        // The same add is tried without and then with --force: the first must fail, and the second
        // must succeed while still reporting the parse error.
        QCOMPARE(run({u"project"_s, u"add"_s, project, broken, u"--previous"_s, m_dir->filePath(u"fr"_s)}).exitCode, 1);
        const Run forced = run({u"project"_s, u"add"_s, project, broken, u"--previous"_s, m_dir->filePath(u"fr"_s), u"--force"_s});
        QCOMPARE(forced.exitCode, 0);
        QVERIFY2(forced.err.contains(u"fr/Broken.strings:2:"_s), qPrintable(forced.err));

        const Run shown = run({u"project"_s, u"show"_s, project});
        // An obsolete pair does not enter the count: "a" alone makes 1/1, and "code.only" is
        // listed below it.
        QVERIFY2(shown.out.contains(u"  1/1  "_s + source + u"\n      1 obsolete (not in the base file, kept from the previous version):\n"
                                                            "        \"code.only\" -> \"Code\"\n"_s),
                 qPrintable(shown.out));
        // Forcing the add brings in the base text but no translation from the file that did not
        // parse, hence 0/1.
        QVERIFY2(shown.out.contains(u"  0/1  "_s + broken + u'\n'), qPrintable(shown.out));
        const Run checked = run({u"project"_s, u"check"_s, project});
        QVERIFY2(checked.out.contains(source + u": 1 obsolete"_s), qPrintable(checked.out));
    }

    void damagedProjectIsNamed()
    {
        const QString project = write(u"damaged.qmproj"_s, QByteArray::fromHex("040b73747265616d747970656481e80384"));
        const Run result = run({u"project"_s, u"show"_s, project});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.err.contains(project));
        QVERIFY(result.err.contains(u"not a readable project file"_s));
    }

private:
    using Run = qmtest::CliRun;
    Run run(const QStringList &arguments) const { return qmtest::runCli(arguments, m_dir->path()); }

    // Takes a name relative to the test's folder, creates missing subfolders such as "fr", and
    // returns the full path for use as an argument. The file closes on return, so a command run
    // afterwards reads all of its bytes.
    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = m_dir->filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

    // A file that cannot be opened reads as empty, so a project that a refused command removed
    // would differ from its non-empty snapshot.
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

QM_TEST(ProjectCommandTest)
#include "tst_projectcommand.moc"
