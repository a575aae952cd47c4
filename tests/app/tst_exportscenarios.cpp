/*
 * Plays each export scenario as a chain of command-line runs in a fresh home folder and compares
 * the resulting tree with the expected one. The runs are separate processes, so the project file
 * and the dictionary carry the state from one step to the next, and the order matters: dictionary
 * in place, project made, sources added, then export. A scenario folder must have source and
 * expected; previous versions, a dictionary and an expected dictionary are optional.
 */
#include "tests/scenariofolders.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The export scenarios of tests/data/scenarios/export through quillmere-cli: project new (English to
// Japanese), project add of each source with its previous version, project export into a folder.
// The command-line tool writes what the document's export writes.
class ExportScenariosCliTest : public QObject {
    Q_OBJECT
private slots:
    void exportsTheExpectedFiles_data() { scenariotest::addScenarioRows(u"export"_s); }
    void exportsTheExpectedFiles()
    {
        QFETCH(QString, scenario);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString dictionary = home.filePath(u"data/Quillmere/English-Japanese.strings"_s);
        QVERIFY(QDir().mkpath(QFileInfo(dictionary).path()));
        // Copied before the first run, to the place under the home folder where the tool keeps its
        // English-Japanese dictionary.
        if (QFileInfo::exists(scenario + u"/dictionary.strings"_s))
            QVERIFY(QFile::copy(scenario + u"/dictionary.strings"_s, dictionary));
        const QString project = home.filePath(u"Scenario.qmproj"_s);
        const auto run = [&home](const QStringList &arguments) { return qmtest::runCli(arguments, home.path()); };
        QCOMPARE(run({u"project"_s, u"new"_s, project, u"--title"_s, u"Scenario"_s, u"--base"_s, u"English"_s,
                      u"--target"_s, u"Japanese"_s})
                     .exitCode,
                 0);
        for (const QString &name : scenariotest::filesBelow(scenario + u"/source"_s)) {
            QStringList add{u"project"_s, u"add"_s, project, scenario + u"/source/"_s + name};
            // Looked up under the same relative name as the source, so a scenario can give a
            // previous version for some files and not for others.
            if (const QString previous = scenario + u"/previous/"_s + name; QFileInfo::exists(previous))
                add << u"--previous"_s << previous;
            const qmtest::CliRun added = run(add);
            QVERIFY2(added.exitCode == 0, qPrintable(added.err));
        }
        const QString out = home.filePath(u"Out"_s);
        QVERIFY(QDir().mkpath(out));
        const qmtest::CliRun exported = run({u"project"_s, u"export"_s, project, u"--to"_s, out});
        // Any message at all fails the scenario, even when the exit code is 0.
        QVERIFY2(exported.exitCode == 0 && exported.err.isEmpty(), qPrintable(exported.err));
        const QString difference = scenariotest::firstDifference(scenario + u"/expected"_s, out);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // Checked last, because project add and project export may both have changed the
        // dictionary by then.
        if (const QString expected = scenario + u"/expected-dictionary.strings"_s; QFileInfo::exists(expected)) {
            const QString dictionaryDifference = scenariotest::fileDifference(expected, dictionary);
            QVERIFY2(dictionaryDifference.isEmpty(), qPrintable(dictionaryDifference));
        }
    }
};

QM_TEST(ExportScenariosCliTest)
#include "tst_exportscenarios.moc"
