/*
 * Checks when an export stops to ask about faulty translations. Pairs of source and previous
 * version are written to a temporary folder and read as localized files, then passed to the check
 * together with a scripted interface that records what it was asked. Mismatched format specifiers
 * count as errors and lead to one question for the whole set of files, whose answer decides the
 * result; a lesser difference leads to no question.
 */
#include "document/exportcheck.h"
#include "document/userinterface.h"
#include "engine/locfile.h"
#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The one question an export asks when its files hold translations that would break the program.
class ExportCheckTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test row, so every row starts with a fresh folder; assigning the new one
    // deletes the folder of the row before.
    void init();
    void soundFilesAskNothing();
    void errorsAskOnce_data();
    void errorsAskOnce();

private:
    std::unique_ptr<qm::LocFile> read(const QByteArray &source, const QByteArray &previous);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void ExportCheckTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Writes both texts under one file name, the previous version in a subfolder, and reads them as a
// pair. Returns null if a file can't be opened or is written short, so callers check the pointer
// first.
std::unique_ptr<qm::LocFile> ExportCheckTest::read(const QByteArray &source, const QByteArray &previous)
{
    // Numbers the files through the whole run, so two files read in one test don't overwrite each
    // other.
    static int count = 0;
    const QString name = u"File"_s + QString::number(++count) + u".strings"_s;
    QDir(m_dir->path()).mkpath(u"previous"_s);
    QFile sourceFile(m_dir->filePath(name));
    QFile previousFile(m_dir->filePath(u"previous/"_s + name));
    if (!sourceFile.open(QIODevice::WriteOnly) || sourceFile.write(source) != source.size()
        || !previousFile.open(QIODevice::WriteOnly) || previousFile.write(previous) != previous.size())
        return nullptr;
    // Closing flushes QFile's buffer; without it the reader could find the files empty.
    sourceFile.close();
    previousFile.close();
    return qm::LocFile::initWithPath(sourceFile.fileName(), {}, previousFile.fileName(), qm::FormatEnvironment{});
}

void ExportCheckTest::soundFilesAskNothing()
{
    // The %@ moves to the front but is still there once, so it matches. The colon dropped from
    // "Name:" is the warning.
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
    QTest::newRow("review") << int(qm::AlertRequest::DefaultReturn) << false;
    QTest::newRow("export anyway") << int(qm::AlertRequest::AlternateReturn) << true;
}

void ExportCheckTest::errorsAskOnce()
{
    QFETCH(int, answer);
    QFETCH(bool, exported);
    // Two errors here: %d became %@ in the first entry, and one %@ became two in the second. The
    // second file adds %ld turned into %d, which makes 3 over both files.
    const auto first = read("\"files\" = \"%@ holds %d files\";\n\"open\" = \"Open %@\";\n",
                            "\"files\" = \"%@ enthält %@ Dateien\";\n\"open\" = \"%@ %@ öffnen\";\n");
    const auto second = read("\"size\" = \"%ld bytes\";\n", "\"size\" = \"%d Bytes\";\n");
    QVERIFY(first && second);
    QCOMPARE(qm::entriesWithErrors({first.get(), second.get()}), 3);
    qm::ScriptedUserInterface script;
    script.answer(qm::Question::ConfirmExportWithErrors, answer);
    QCOMPARE(qm::shouldExportDespiteErrors({first.get(), second.get()}, script), exported);
    const QList<qm::AlertRequest> alerts = script.alerts();
    QCOMPARE(alerts.size(), 1);
    QCOMPARE(alerts.front().title, u"Some translations would break the localized application"_s);
    QVERIFY2(alerts.front().message.startsWith(u"3 translations do not match"_s), qPrintable(alerts.front().message));
    QCOMPARE(alerts.front().defaultButton, u"Review"_s);
    QCOMPARE(alerts.front().alternateButton, u"Export Anyway"_s);
    // Counts requests of any kind, so neither a second alert for the second file nor a panel may
    // appear.
    QCOMPARE(script.requests().size(), 1);
}

QM_TEST(ExportCheckTest)
#include "tst_exportcheck.moc"
