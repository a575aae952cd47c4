/*
 * Exports one translated file over an existing dictionary and checks that the dictionary's former
 * bytes are kept as a backup and can be restored. The new pair reaches the dictionary by way of
 * the previous version that the file adder asks for, so that answer is queued before the file is
 * added.
 */
#include "dictionary/dictionarybackups.h"
#include "document/addfiles.h"
#include "document/exporter.h"
#include "engine/locfile.h"
#include "tests/document/flowtesting.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;
using namespace flowtesting;

// An export's merge into the dictionary keeps the file it replaces.
class ExportBackupsTest : public QObject {
    Q_OBJECT
private slots:
    void mergeKeepsTheReplacedDictionary()
    {
        Fixture f;
        const QString dictionary = *f.document->dictionaryPath();
        // Backups already lying in this folder would spoil the count of 1 below.
        QVERIFY(removeItemAtPath(DictionaryBackups(dictionary).folderPath()));
        const QByteArray before = "\"Close\" = \"閉じる\";\n";
        QVERIFY(writeFileAtomically(dictionary, before));

        const QString source = makeFile(f.path(u"English.lproj/a.strings"_s), "\"Open\" = \"Open\";\n");
        f.ui.answer(Question::ChoosePreviousVersion, makeFile(f.path(u"Old/a.strings"_s), "\"Open\" = \"開く\";\n"));
        FileAdder(*f.document, f.ui, {u"app"_s}).addFiles({source});
        f.ui.answer(Question::ChooseExportFolder, makeFolder(f.path(u"Out"_s)));
        const ExportReport report = Exporter(*f.document, f.ui).makeLocalizedFiles({f.document->files().at(0).get()});
        QVERIFY(report.failures.isEmpty());

        const QList<DictionaryBackup> backups = DictionaryBackups(dictionary).backups();
        QCOMPARE(backups.size(), 1);
        QCOMPARE(readFile(backups.at(0).path).toOptional(), before);
        // The merge appends Open after the Close pair that was there.
        QCOMPARE(readFile(dictionary).toOptional(), QByteArray("\"Close\" = \"閉じる\";\n\"Open\" = \"開く\";\n"));
        // Restoring brings back the exact former bytes, so the Open pair is gone again.
        QVERIFY(DictionaryBackups(dictionary).restore(1));
        QCOMPARE(readFile(dictionary).toOptional(), before);
    }
};

QM_TEST(ExportBackupsTest)
#include "tst_exportbackups.moc"
