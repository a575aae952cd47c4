#include "tests/dictionary/dictionarytestsupport.h"
#include "tests/scenariofolders.h"
#include "tests/testsupport.h"

#include "dictionary/dictwindowcontroller.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Dictionary import scenarios, one folder each in tests/data/scenarios/import: input/ holds the
// string tables, glossaries and application bundles imported at once (in name order), expected/
// the one dictionary file after the import, whose name gives the language pair, and a file of that
// name beside them (if any) the dictionary before.
class ImportScenariosTest : public QObject {
    Q_OBJECT
private slots:
    void importsTheExpectedPairs_data() { scenariotest::addScenarioRows(u"import"_s); }
    void importsTheExpectedPairs()
    {
        QFETCH(QString, scenario);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString work = dir.filePath(u"case"_s);
        QVERIFY(scenariotest::copyFolder(scenario, work));
        const QStringList expected = scenariotest::filesBelow(work + u"/expected"_s);
        QCOMPARE(expected.size(), 1);
        const QString dictionary = dir.filePath(expected.first());
        if (QFileInfo::exists(work + u'/' + expected.first()))
            QVERIFY(QFile::copy(work + u'/' + expected.first(), dictionary));
        QStringList inputs;
        const QDir input(work + u"/input"_s);
        for (const QString &name : input.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name))
            inputs.append(input.filePath(name));

        qm::DictWindowController browser(dictionary, dicttest::languageTable());
        browser.registerMyNotifications();
        qm::FormatEnvironment environment;
        environment.ibtoolPath = qmtest::binaryPath(u"ibtool"_s);
        environment.nibtoolPath = qmtest::binaryPath(u"nibtool"_s);
        browser.importer().setFormatEnvironment(environment);
        browser.importer().importFiles(inputs, {u"app"_s});
        QTRY_COMPARE(browser.importer().pendingImportCount(), 0);
        QVERIFY(browser.saveDictionary());
        const QString difference = scenariotest::fileDifference(work + u"/expected/"_s + expected.first(), dictionary);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
};

QM_TEST(ImportScenariosTest)
#include "tst_importscenarios.moc"
