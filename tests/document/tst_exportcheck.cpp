/*
 * Compares the error check that precedes an export with the full check of translations, and tests
 * the one alert it can raise. Each test writes a source text and its previous translation to disk,
 * loads the pair as a file object and passes that to the check. A scripted user interface gives
 * the answers and records what was asked, so an answer has to be queued before the call that needs
 * it. The temporary folder is renewed before each test function or data row.
 */
#include "document/exportcheck.h"
#include "document/userinterface.h"
#include "engine/locarchiving.h"
#include "engine/locfile.h"
#include "engine/translationcheck.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The one question an export asks when its files hold translations that would break the program.
class ExportCheckTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void soundFilesAskNothing();
    void errorsAskOnce_data();
    void errorsAskOnce();
    void countsWhatTheFullCheckFinds_data();
    void countsWhatTheFullCheckFinds();

private:
    // Returns null when either file can't be written; callers verify the pointer, since QVERIFY
    // returns without a value and can't be used in a function that has to return one.
    std::unique_ptr<qm::LocFile> read(const QByteArray &source, const QByteArray &previous);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void ExportCheckTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

std::unique_ptr<qm::LocFile> ExportCheckTest::read(const QByteArray &source, const QByteArray &previous)
{
    // The counter outlives the call, so two pairs read by one test get different names
    // (File1.strings, File2.strings) and the second doesn't overwrite the first in their common
    // folder.
    static int count = 0;
    const QString name = u"File"_s + QString::number(++count) + u".strings"_s;
    QDir(m_dir->path()).mkpath(u"previous"_s);
    QFile sourceFile(m_dir->filePath(name));
    QFile previousFile(m_dir->filePath(u"previous/"_s + name));
    if (!sourceFile.open(QIODevice::WriteOnly) || sourceFile.write(source) != source.size()
        || !previousFile.open(QIODevice::WriteOnly) || previousFile.write(previous) != previous.size())
        return nullptr;
    // Closing flushes what QFile still buffers; the loader opens the files by path and could
    // otherwise find them empty or cut short.
    sourceFile.close();
    previousFile.close();
    return qm::LocFile::initWithPath(sourceFile.fileName(), {}, previousFile.fileName(), qm::FormatEnvironment{});
}

void ExportCheckTest::soundFilesAskNothing()
{
    // The %@ only changes its place, which is no error; the colon lost from "Name:" gives the
    // warning.
    const auto file = read("\"open\" = \"Open %@\";\n\"name\" = \"Name:\";\n", "\"open\" = \"%@ öffnen\";\n\"name\" = \"Name\";\n");
    QVERIFY(file);
    qm::ScriptedUserInterface script;
    QVERIFY(qm::shouldExportDespiteErrors({file.get()}, script));
    QCOMPARE(script.requests().size(), 0); // a warning alone is no reason to ask
}

void ExportCheckTest::errorsAskOnce_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("exported");
    // The casts give the cells the type of their column, which Qt Test checks as a row is filled.
    QTest::newRow("review") << int(qm::AlertRequest::DefaultReturn) << false;
    QTest::newRow("export anyway") << int(qm::AlertRequest::AlternateReturn) << true;
}

void ExportCheckTest::errorsAskOnce()
{
    QFETCH(int, answer);
    QFETCH(bool, exported);
    const auto first = read("\"files\" = \"%@ holds %d files\";\n\"open\" = \"Open %@\";\n",
                            "\"files\" = \"%@ enthält %@ Dateien\";\n\"open\" = \"%@ %@ öffnen\";\n");
    const auto second = read("\"size\" = \"%ld bytes\";\n", "\"size\" = \"%d Bytes\";\n");
    QVERIFY(first && second);
    // One entry each: "files" has %@ where %d belongs, "open" has one %@ too many, "size" has %d
    // for %ld. That makes 2 in the first file and 1 in the second, added up over both.
    QCOMPARE(qm::entriesWithErrors({first.get(), second.get()}), 3);
    qm::ScriptedUserInterface script;
    script.answer(qm::Question::ConfirmExportWithErrors, answer);
    QCOMPARE(qm::shouldExportDespiteErrors({first.get(), second.get()}, script), exported);
    const QList<qm::AlertRequest> alerts = script.alerts();
    // The size is checked first because front() must not be called on an empty list.
    QCOMPARE(alerts.size(), 1);
    QCOMPARE(alerts.front().title, u"Some translations would break the localized application"_s);
    QVERIFY2(alerts.front().message.startsWith(u"3 translations do not match"_s), qPrintable(alerts.front().message));
    QCOMPARE(alerts.front().defaultButton, u"Review"_s);
    QCOMPARE(alerts.front().alternateButton, u"Export Anyway"_s);
    // Requests of every kind are counted here, so the alert was the only thing asked, although two
    // files had errors.
    QCOMPARE(script.requests().size(), 1);
}

void ExportCheckTest::countsWhatTheFullCheckFinds_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("previous");
    QTest::addColumn<int>("errors");
    QTest::addColumn<QString>("firstKey"); // of the first entry with an error; empty for none
    QTest::newRow("no percent sign") << QByteArray("\"open\" = \"Open\";\n\"name\" = \"Name:\";\n")
                                     << QByteArray("\"open\" = \"Öffnen\";\n\"name\" = \"Name\";\n") << 0 << QString();
    // The sound entry stands first, so the search for the entry to review has to pass over it.
    QTest::newRow("a conversion lost") << QByteArray("\"open\" = \"Open\";\n\"files\" = \"%d files\";\n")
                                       << QByteArray("\"open\" = \"Öffnen\";\n\"files\" = \"Dateien\";\n") << 1
                                       << u"files"_s;
    QTest::newRow("a conversion only in the translation")
        << QByteArray("\"größe\" = \"Größe\";\n") << QByteArray("\"größe\" = \"Größe %@\";\n") << 1 << u"größe"_s;
    // The percent sign in the key "100%" is no conversion; only "half", whose translation adds %d,
    // counts.
    QTest::newRow("a percent sign only in the key")
        << QByteArray("\"100%\" = \"Full\";\n\"half\" = \"Half\";\n")
        << QByteArray("\"100%\" = \"Voll\";\n\"half\" = \"Halb %d\";\n") << 1 << u"half"_s;
    QTest::newRow("a percent sign only in the comment")
        << QByteArray("/* 50% off */\n\"sale\" = \"Sale\";\n") << QByteArray("\"sale\" = \"Rabatt\";\n") << 0 << QString();
    // A doubled percent sign stands for a literal one, so the space put before it changes no
    // conversion.
    QTest::newRow("escaped and untouched") << QByteArray("\"full\" = \"100%%\";\n\"same\" = \"%d%%\";\n")
                                           << QByteArray("\"full\" = \"100 %%\";\n\"same\" = \"%d%%\";\n") << 0 << QString();
    // "pair" differs in the order of its types and in an extra %@, yet adds 1; with "size" the sum
    // is 2.
    QTest::newRow("two in one entry count once")
        << QByteArray("\"pair\" = \"%@ and %d\";\n\"size\" = \"%ld bytes\";\n")
        << QByteArray("\"pair\" = \"%d und %@ %@\";\n\"size\" = \"%d Bytes\";\n") << 2 << u"pair"_s;
    // The lost ellipsis and the lost outer spaces are reported as warnings and must leave the
    // count at 0.
    QTest::newRow("warnings only") << QByteArray("\"more\" = \"More %@…\";\n\"gap\" = \" %d \";\n")
                                   << QByteArray("\"more\" = \"Mehr %@\";\n\"gap\" = \"%d\";\n") << 0 << QString();
}

// The export counts errors without the warnings and without cutting out the words of entries that
// cannot have one; the count and the entry to review are those of the full check, for entries made
// from a source (UTF-16) and for entries read back from a project (UTF-8 in the project's bytes).
void ExportCheckTest::countsWhatTheFullCheckFinds()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, previous);
    QFETCH(int, errors);
    QFETCH(QString, firstKey);
    std::vector<std::unique_ptr<qm::LocFile>> made;
    made.push_back(read(source, previous));
    QVERIFY(made.front());
    QByteArray project = qm::archivedDataWithFiles(made);
    qm::Result<std::vector<std::unique_ptr<qm::LocFile>>> readBack = qm::unarchiveFilesWithData(project, {}, project);
    // The conditional keeps failure() from being called on a result that succeeded, as the message
    // may be evaluated even when the check passes.
    QVERIFY2(readBack, qPrintable(readBack ? QString() : readBack.failure().describe()));
    QCOMPARE(readBack->size(), size_t(1));
    for (const qm::LocFile *file : {made.front().get(), readBack->front().get()}) {
        qsizetype fullCount = 0;
        const qm::LocEntry *fullFirst = nullptr;
        // The full check can report several problems for one entry; the set lets only the first
        // error of each entry count.
        QSet<const qm::LocEntry *> withErrors;
        for (const qm::EntryProblem &found : qm::checkEntries(file->allEntries())) {
            if (found.problem.isError() && !withErrors.contains(found.entry)) {
                withErrors.insert(found.entry);
                ++fullCount;
                fullFirst = fullFirst ? fullFirst : found.entry;
            }
        }
        QCOMPARE(fullCount, errors);
        QCOMPARE(qm::entriesWithErrors({file}), errors);
        const auto [reviewFile, reviewEntry] = qm::firstEntryWithError({file});
        // Pointers are compared, so it has to be the very same entry and not just one with equal
        // text; without errors both are null.
        QCOMPARE(reviewEntry, fullFirst);
        QCOMPARE(reviewFile, fullFirst ? file : nullptr);
        QCOMPARE(reviewEntry ? qm::wordText(reviewEntry->keyWord()) : QString(), firstKey);
    }
}

QM_TEST(ExportCheckTest)
#include "tst_exportcheck.moc"
