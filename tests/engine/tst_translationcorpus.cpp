/*
 * Runs the translation checker over pairs of real texts and expects no errors. The pairs come in
 * two ways: from a base file read together with its localized version, and from one localized file
 * whose keys are themselves the base texts. Both end in errorsOf, which counts the translated
 * entries and lists the errors. Reading may go on after a LocFile is made, so readToTheEnd waits
 * for it before the entries are looked at. Each row's expected list is empty, so the count is what
 * shows that pairs were really checked.
 */
#include "engine/locfile.h"
#include "engine/translationcheck.h"
#include "tests/engine/interfacetesting.h"
#include "tests/testsupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace interfacetesting;

namespace {

// Returns the file once its reading is over, or null when it could not be made or took longer than
// 20 seconds; callers check for null before anything else.
std::unique_ptr<qm::LocFile> readToTheEnd(const QString &path, const QString &previous)
{
    auto file = qm::LocFile::initWithPath(path, {}, previous, environment(kLeopard));
    // Waiting on the spy runs the event loop until the signal comes. A file that is no longer
    // reading skips the wait, which could otherwise run into the time limit.
    if (file && file->isReading()) {
        QSignalSpy finished(file.get(), &qm::LocFile::readingFinished);
        if (!finished.wait(20000))
            return nullptr;
    }
    return file;
}

// "key: kind" for every error, and the number of entries that had a translation to check.
struct Findings {
    QStringList errors;
    qsizetype translated = 0;
};

Findings errorsOf(const QList<qm::LocEntry *> &entries)
{
    Findings findings;
    // The comparison adds 1 or 0. A translation equal to its base text is not counted, so a file
    // left in the base language does not pass for a translated one.
    for (const qm::LocEntry *entry : entries)
        findings.translated += !qm::wordsEqual(entry->baseWord(), entry->localizedWord());
    for (const qm::EntryProblem &found : qm::checkEntries(entries)) {
        // Warnings, such as a lost colon, are dropped, so the corpus is held to errors only. The
        // key in each line tells which entry failed.
        if (found.problem.isError())
            findings.errors.append(qm::wordText(found.entry->keyWord()) + u": "_s + qm::problemKindName(found.problem.kind));
    }
    return findings;
}

} // namespace

// Every pair of texts in two languages that the corpus holds: translations that real applications
// shipped. The checker finds in them the errors a person finds, and no others.
class TranslationCorpusTest : public QObject {
    Q_OBJECT
private slots:
    void baseAndPrevious_data();
    void baseAndPrevious();
    void keysAndValues_data();
    void keysAndValues();
};

// A base-language file read with its localized version as the previous one: each entry pairs the
// base text with the translation of the same key.
void TranslationCorpusTest::baseAndPrevious_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("quicksilver en/de Localizable") << u"strings/quicksilver-en-Localizable.strings"_s
                                                   << u"strings/quicksilver-de-Localizable.strings"_s << QStringList();
    QTest::newRow("sparkle Base/de Sparkle") << u"strings/sparkle-Base-Sparkle.strings"_s
                                             << u"strings/sparkle-framework-built-de-Sparkle.strings"_s << QStringList();
    QTest::newRow("vienna 2.1.0 en/de MainMenu") << u"xib/nibtool-samples/vienna-2.1.0-en-MainMenu.strings"_s
                                                 << u"xib/nibtool-samples/vienna-2.1.0-de-MainMenu.strings"_s << QStringList();
    QTest::newRow("sparkle en/de SUUpdateAlert.xib") << u"xib/base-localized-sparkle-suupdatealert/en.lproj/SUUpdateAlert.xib"_s
                                                     << u"xib/base-localized-sparkle-suupdatealert/de.lproj/SUUpdateAlert.xib"_s
                                                     << QStringList();
}

void TranslationCorpusTest::baseAndPrevious()
{
    QFETCH(QString, base);
    QFETCH(QString, previous);
    QFETCH(QStringList, errors);
    // The interface tools write beside their sources: work on copies.
    QTemporaryDir dir;
    // Two folders keep the files apart: in the last row both are named SUUpdateAlert.xib, and one
    // folder could hold only one of them.
    QVERIFY(QDir().mkpath(dir.filePath(u"en.lproj"_s)) && QDir().mkpath(dir.filePath(u"de.lproj"_s)));
    const QString source = dir.filePath(u"en.lproj/"_s + QFileInfo(base).fileName());
    const QString localized = dir.filePath(u"de.lproj/"_s + QFileInfo(previous).fileName());
    QVERIFY(copyItem(qmtest::corpusPath(base), source));
    QVERIFY(copyItem(qmtest::corpusPath(previous), localized));
    // Declared after the temporary folder, the file object is destroyed first, while its sources
    // still exist.
    const std::unique_ptr<qm::LocFile> file = readToTheEnd(source, localized);
    QVERIFY(file);
    QCOMPARE(file->initError(), QString());
    const Findings findings = errorsOf(file->allEntries());
    // A previous version that matched no key would give no translations and hence no argument
    // errors, and the comparison below would pass for nothing.
    QVERIFY(findings.translated > 0);
    QCOMPARE(findings.errors, errors);
}

// Localized files keyed by their English texts: the key is the base text, the value its translation.
void TranslationCorpusTest::keysAndValues_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("growl ja Localizable") << u"strings/growl-ja-Localizable.strings"_s << QStringList();
    QTest::newRow("quicksilver de Localizable") << u"strings/quicksilver-de-Localizable.strings"_s << QStringList();
    QTest::newRow("sparkle de Sparkle") << u"strings/sparkle-framework-built-de-Sparkle.strings"_s << QStringList();
    QTest::newRow("vienna de Predicates") << u"strings/vienna-de-Predicates.strings"_s << QStringList();
    QTest::newRow("vienna 2.1.0 de MainMenu") << u"xib/nibtool-samples/vienna-2.1.0-de-MainMenu.strings"_s << QStringList();
    QTest::newRow("sparkle de SUAutomaticUpdateAlert") << u"xib/nibtool-samples/sparkle-de-SUAutomaticUpdateAlert.strings"_s
                                                       << QStringList();
}

void TranslationCorpusTest::keysAndValues()
{
    QFETCH(QString, path);
    QFETCH(QStringList, errors);
    const std::unique_ptr<qm::LocFile> file = readToTheEnd(qmtest::corpusPath(path), {});
    QVERIFY(file);
    QCOMPARE(file->initError(), QString());
    // Owns the new entries and must live as long as the plain pointers in the list beside it.
    // Growing the vector moves the owners, not the entries, so the pointers stay valid.
    std::vector<std::unique_ptr<qm::LocEntry>> pairs;
    QList<qm::LocEntry *> entries;
    for (const qm::LocEntry *entry : file->allEntries()) {
        // Shifts each text by one role: the key becomes the base text and the value its
        // translation. An entry with the key Save and the value Sichern is thus checked as the
        // pair Save and Sichern.
        pairs.push_back(qm::LocEntry::initWithBaseWord(qm::wordText(entry->keyWord()), entry->baseWord()));
        entries.append(pairs.back().get());
    }
    const Findings findings = errorsOf(entries);
    QVERIFY(findings.translated > 0);
    QCOMPARE(findings.errors, errors);
}

QM_TEST(TranslationCorpusTest)
#include "tst_translationcorpus.moc"
