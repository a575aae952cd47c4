/*
 * Counts entries that are not done, as status line text and as raw numbers, for a small file
 * beside a big one. The steps share one document and build on each other: one entry is marked done
 * for the two texts, then the rest of the small file for the raw counts.
 */
#include "document/addfiles.h"
#include "document/mydocument.h"
#include "document/progresssummary.h"
#include "engine/locfile.h"
#include "tests/document/flowtesting.h"

#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;
using namespace flowtesting;

// The status line's counts: entries not done, in the file shown and in the project.
class ProgressSummaryTest : public QObject {
    Q_OBJECT
private slots:
    void countsWhatIsNotDone()
    {
        Fixture f;
        QCOMPARE(progressSummary(nullptr, f.document->files()), QString());
        FileAdder adder(*f.document, f.ui, {});
        QByteArray many;
        // 1204 entries and the 2 of Main make 1206, enough for a locale to group the digits, so
        // the expected texts use the locale too.
        for (int i = 0; i < 1204; ++i)
            many += "\"key" + QByteArray::number(i) + "\" = \"Text " + QByteArray::number(i) + "\";\n";
        adder.addFiles({makeFile(f.path(u"Base/English.lproj/Main.strings"_s), "\"Open\" = \"Open\";\n\"Quit\" = \"Quit\";\n"),
                        makeFile(f.path(u"Base/English.lproj/Many.strings"_s), many)});
        QCOMPARE(f.document->files().size(), std::size_t(2));
        LocFile &main = *f.document->files().at(0);
        // One done leaves 1 of 2 in Main and 1 + 1204 = 1205 in the project.
        f.document->setEntriesDone({main.allEntries().first()}, true);
        const QLocale locale;
        QCOMPARE(progressSummary(&main, f.document->files()),
                 u"1 of 2 left in Main.strings · "_s + locale.toString(1205) + u" of "_s + locale.toString(1206) + u" in the project"_s);
        QCOMPARE(progressSummary(nullptr, f.document->files()),
                 locale.toString(1205) + u" of "_s + locale.toString(1206) + u" left in the project"_s);
        f.document->setEntriesDone(main.allEntries(), true);
        QCOMPARE(progressOf(main).left, 0);
        QCOMPARE(progressOf(f.document->files()).left, 1204);
    }
};

QM_TEST(ProgressSummaryTest)
#include "tst_progresssummary.moc"
