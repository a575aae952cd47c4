/*
 * Checks the lists of translation problems that a cache hands out for the entries of one file.
 * Each test writes a small strings file, loads it, binds the cache to it with reset(), and then
 * changes entries and asks problemsOf() again. An answer can depend on the entry's own text and
 * also on whether the file holds any translation, which noteChanged() lets the cache learn.
 */
#include "document/entryproblemcache.h"
#include "engine/localizedstrings.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "platform/files.h"
#include "tests/testsupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;

namespace {

// Returns null when the file cannot be written, so callers check the result first.
std::unique_ptr<LocFile> stringsFile(const QTemporaryDir &folder, const QByteArray &text)
{
    const QString path = folder.filePath(u"Localizable.strings"_s);
    if (!writeFileAtomically(path, text))
        return nullptr;
    FormatEnvironment environment;
    environment.plistHeader = plistHeader();
    return LocFile::initWithPath(path, {}, {}, environment);
}

QList<ProblemKind> kinds(const QList<TranslationProblem> &problems)
{
    QList<ProblemKind> found;
    for (const TranslationProblem &one : problems)
        found.append(one.kind);
    return found;
}

} // namespace

class EntryProblemCacheTest : public QObject {
    Q_OBJECT
private slots:
    // The list given for an unchanged entry is the one checked before; a new text is checked again.
    void checksAgainOnlyAfterAChange()
    {
        QTemporaryDir folder;
        const std::unique_ptr<LocFile> file = stringsFile(folder, "\"FilesCount\" = \"%d files\";\n");
        QVERIFY(file);
        LocEntry *entry = file->allEntries().first();
        entry->setLocalizedWord(u"%@ fichiers"_s);
        EntryProblemCache cache;
        cache.reset(file.get());
        // The address of the list's data is kept because equal contents could also come from a
        // second check; the same address shows the list was reused.
        const TranslationProblem *first = cache.problemsOf(entry).constData();
        QCOMPARE(kinds(cache.problemsOf(entry)), QList<ProblemKind>{ProblemKind::DifferentKind});
        QCOMPARE(cache.problemsOf(entry).constData(), first);
        QVERIFY(holdsError(cache.problemsOf(entry)));

        // No noteChanged() is needed for the entry's own text: the next problemsOf() call sees the
        // new word.
        entry->setLocalizedWord(u"%d fichiers"_s);
        QVERIFY(cache.problemsOf(entry).isEmpty());
        // A leading space is reported as a problem but does not count as an error, unlike "%@" in
        // place of "%d".
        entry->setLocalizedWord(u" %d fichiers"_s);
        QCOMPARE(kinds(cache.problemsOf(entry)), QList<ProblemKind>{ProblemKind::LeadingWhiteSpace});
        QVERIFY(!holdsError(cache.problemsOf(entry)));
        QVERIFY(cache.problemsOf(nullptr).isEmpty());
    }

    // A translation left as its base text is a slip only where the file holds translations.
    void theFirstTranslationOfTheFileCounts()
    {
        QTemporaryDir folder;
        const std::unique_ptr<LocFile> file = stringsFile(folder, "\"OpenKey\" = \"Open File\";\n\"SaveKey\" = \"Save\";\n");
        QVERIFY(file);
        LocEntry *open = file->allEntries().at(0);
        LocEntry *save = file->allEntries().at(1);
        EntryProblemCache cache;
        cache.reset(file.get());
        QVERIFY(cache.problemsOf(open).isEmpty());

        save->setLocalizedWord(u"Enregistrer"_s);
        // The text of "OpenKey" has not changed, yet its answer does, because "SaveKey" is now the
        // file's first translation.
        cache.noteChanged(save);
        QCOMPARE(kinds(cache.problemsOf(open)), QList<ProblemKind>{ProblemKind::Untranslated});

        // A new list asks the file again.
        cache.reset(file.get());
        QCOMPARE(kinds(cache.problemsOf(open)), QList<ProblemKind>{ProblemKind::Untranslated});
        QCOMPARE(problemMessages(cache.problemsOf(open)), cache.problemsOf(open).first().message);
    }
};

QM_TEST(EntryProblemCacheTest)
#include "tst_entryproblemcache.moc"
