#include "document/addfiles.h"
#include "document/exporter.h"
#include "tests/document/flowtesting.h"
#include "tests/scenariofolders.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;
using namespace flowtesting;

// Export scenarios, English to Japanese, one folder each in tests/data/scenarios/export: source/
// holds the base-language files (added in name order), previous/ their last localized versions by
// the same names, dictionary.strings (if any) the pair's dictionary before the export, expected/
// exactly the files the export writes and expected-dictionary.strings (if any) the dictionary after.
class ExportScenariosTest : public QObject {
    Q_OBJECT
private slots:
    void exportsTheExpectedFiles_data() { scenariotest::addScenarioRows(u"export"_s); }
    void exportsTheExpectedFiles()
    {
        QFETCH(QString, scenario);
        Fixture f;
        const QString work = f.path(u"case"_s);
        QVERIFY(scenariotest::copyFolder(scenario, work));
        const QString dictionary = *f.document->dictionaryPath();
        if (QFileInfo::exists(work + u"/dictionary.strings"_s))
            QVERIFY(QFile::copy(work + u"/dictionary.strings"_s, dictionary));

        QStringList sources;
        for (const QString &name : scenariotest::filesBelow(work + u"/source"_s)) {
            sources.append(work + u"/source/"_s + name);
            const QString previous = work + u"/previous/"_s + name;
            if (QFileInfo::exists(previous))
                f.ui.answer(Question::ChoosePreviousVersion, previous);
            else
                f.ui.cancel(Question::ChoosePreviousVersion);
        }
        FileAdder(*f.document, f.ui, {u"app"_s}).addFiles(sources);
        QList<const LocFile *> files;
        for (const auto &file : f.document->files())
            files.append(file.get());
        QCOMPARE(files.size(), sources.size());

        const QString out = makeFolder(f.path(u"Out"_s));
        f.ui.answer(Question::ChooseExportFolder, out);
        const ExportReport report = Exporter(*f.document, f.ui).makeLocalizedFiles(files);
        QCOMPARE(report.folder, Word(out));
        QVERIFY2(report.failures.isEmpty(), qPrintable(report.failures.value(0).describe()));
        QCOMPARE(report.written, files.size());
        QVERIFY(f.ui.unanswered().isEmpty());
        QVERIFY(f.ui.alerts().isEmpty());
        // The file viewer is the window's to offer, never the export's to open.
        QVERIFY(f.ui.revealedPaths().isEmpty());
        QVERIFY(!f.document->isLoadingFiles());
        const QString difference = scenariotest::firstDifference(work + u"/expected"_s, out);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        if (const QString expected = work + u"/expected-dictionary.strings"_s; QFileInfo::exists(expected)) {
            QCOMPARE(report.dictionaryWrittenTo, Word(dictionary));
            const QString dictionaryDifference = scenariotest::fileDifference(expected, dictionary);
            QVERIFY2(dictionaryDifference.isEmpty(), qPrintable(dictionaryDifference));
        }
    }
};

QM_TEST(ExportScenariosTest)
#include "tst_exportscenarios.moc"
