/*
 * Feeds small strings files to the command-line program and compares its exit status, findings and
 * summary line. Before each test, init writes an English source and a German translation with
 * known faults into a temporary directory, and the tests reach them through m_source and
 * m_previous. An error among the findings gives status 1, warnings alone give 0, and a malformed
 * command line gives 2. The project test builds its projects with the program's own commands and
 * expects the same kinds of findings from them.
 */
#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// quillmere-cli check and project check, run as a release build runs them.
class CheckCommandTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void brokenTranslationsFailTheCheck();
    void warningsAlonePass();
    void refusals_data();
    void refusals();
    void projectCheck();

private:
    using Run = qmtest::CliRun;
    Run run(const QStringList &arguments) const { return qmtest::runCli(arguments, m_dir->path()); }
    // Creates missing folders and returns the full path, or an empty string when the file cannot
    // be opened or is written short.
    QString write(const QString &name, const QByteArray &bytes) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_source;
    QString m_previous;
};

void CheckCommandTest::init()
{
    // Qt Test calls init before each test function and each data row. Replacing the pointer
    // deletes the previous directory, so no run sees files left by another.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Against the German text below, "files" has %d where the translation has %@ for argument 2,
    // and "name" loses its colon. The entries "open" and "save" must produce no finding.
    m_source = write(u"en.lproj/Localizable.strings"_s,
                     "\"files\" = \"%@ holds %d files\";\n"
                     "\"open\" = \"Open %@\";\n"
                     "\"name\" = \"Name:\";\n"
                     "\"save\" = \"Save all files\";\n");
    m_previous = write(u"de.lproj/Localizable.strings"_s,
                       "\"files\" = \"%@ enthält %@ Dateien\";\n"
                       "\"open\" = \"%@ öffnen\";\n"
                       "\"name\" = \"Name\";\n"
                       "\"save\" = \"Alle sichern\";\n");
}

QString CheckCommandTest::write(const QString &name, const QByteArray &bytes) const
{
    const QString path = m_dir->filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

void CheckCommandTest::brokenTranslationsFailTheCheck()
{
    const Run result = run({u"check"_s, m_source, u"--previous"_s, m_previous});
    QCOMPARE(result.exitCode, 1);
    const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
    // The whole list is compared, so an extra finding or a changed order fails too. The summary
    // counts the entries of the source, faulty or not, and does not count the translation as a
    // second file.
    QCOMPARE(lines, (QStringList{
                        m_source + u": \"files\": error: different-kind: Argument 2 is a signed integer (%d) in the base "
                                   "text and an object (%@) in the translation.: \"%@ holds %d files\" -> \"%@ enthält %@ Dateien\""_s,
                        m_source + u": \"name\": warning: missing-colon: The base text ends in a colon and the translation "
                                   "does not.: \"Name:\" -> \"Name\""_s,
                        u"1 error, 1 warning in 4 entries of 1 file"_s,
                    }));
    QCOMPARE(result.err, QString());
}

void CheckCommandTest::warningsAlonePass()
{
    // The positions %2$d and %1$@ change the word order but keep the integer as argument 2 and the
    // object as argument 1, so "files" passes. "save" is left out to bring the second warning.
    // Here --previous gets the folder, not the file.
    const QString fixed = write(u"fixed/Localizable.strings"_s,
                                "\"files\" = \"%2$d Dateien in %1$@\";\n\"open\" = \"%@ öffnen\";\n\"name\" = \"Name\";\n");
    const Run result = run({u"check"_s, m_source, u"--previous"_s, QFileInfo(fixed).path()});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains(u": \"name\": warning: missing-colon: "_s), qPrintable(result.out));
    QVERIFY(result.out.contains(u": \"save\": warning: untranslated: "_s));
    QVERIFY(result.out.endsWith(u"0 errors, 2 warnings in 4 entries of 1 file\n"_s));
}

// Qt Test fills this table before init runs for its rows, so the paths are not known yet. The
// capital words stand for them until the test replaces them.
void CheckCommandTest::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no file") << QStringList{u"check"_s} << 2;
    QTest::newRow("unknown option") << QStringList{u"check"_s, u"SOURCE"_s, u"--json"_s} << 2;
    QTest::newRow("not a source") << QStringList{u"check"_s, u"NOTES"_s} << 1;
    // One sound source does not make up for an unreadable one.
    QTest::newRow("unreadable source with a sound one") << QStringList{u"check"_s, u"EMPTY"_s, u"SOURCE"_s} << 1;
    QTest::newRow("project without a file") << QStringList{u"project"_s, u"check"_s} << 2;
    QTest::newRow("missing project") << QStringList{u"project"_s, u"check"_s, u"nowhere.qmproj"_s} << 1;
}

void CheckCommandTest::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    const QString notes = write(u"notes.txt"_s, "\"a\" = \"b\";");
    const QString empty = write(u"Empty.strings"_s, {});
    for (QString &argument : arguments) {
        if (argument == u"SOURCE")
            argument = m_source;
        else if (argument == u"NOTES")
            argument = notes;
        else if (argument == u"EMPTY")
            argument = empty;
    }
    const Run result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY(!result.err.isEmpty());
}

void CheckCommandTest::projectCheck()
{
    const QString project = m_dir->filePath(u"app.qmproj"_s);
    QCOMPARE(run({u"project"_s, u"new"_s, project, u"--base"_s, u"English"_s, u"--target"_s, u"German"_s}).exitCode, 0);
    // This file has no counterpart in the German folder.
    const QString other = write(u"en.lproj/Other.strings"_s, "\"bye\" = \"Goodbye %@\";\n");
    const Run added = run({u"project"_s, u"add"_s, project, m_source, other, u"--previous"_s, QFileInfo(m_previous).path()});
    QVERIFY2(added.exitCode == 0, qPrintable(added.err));

    const Run result = run({u"project"_s, u"check"_s, project});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.out.contains(m_source + u": \"files\": error: different-kind: "_s), qPrintable(result.out));
    // Five entries are the four of m_source and "bye". The latter has no translation, yet adds no
    // warning: the single one is the missing colon.
    QVERIFY(result.out.endsWith(u"1 error, 1 warning in 5 entries of 2 files\n"_s));

    const QString clean = m_dir->filePath(u"clean.qmproj"_s);
    QCOMPARE(run({u"project"_s, u"new"_s, clean, u"--base"_s, u"English"_s, u"--target"_s, u"German"_s}).exitCode, 0);
    QCOMPARE(run({u"project"_s, u"add"_s, clean, other}).exitCode, 0);
    const Run passed = run({u"project"_s, u"check"_s, clean});
    QCOMPARE(passed.exitCode, 0);
    QCOMPARE(passed.out, u"0 errors, 0 warnings in 1 entry of 1 file\n"_s);
}

QM_TEST(CheckCommandTest)
#include "tst_checkcommand.moc"
