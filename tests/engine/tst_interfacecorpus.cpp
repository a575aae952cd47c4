/*
 * Drives real interface files through reading, translating, writing and archiving, and compares
 * what comes out with what went in. A source is first copied into a temporary English.lproj, then
 * read with an environment whose system version picks the tool: kLeopard for the ibtool rows,
 * kTiger for the nibtool rows. Reading may go on after the file object exists, so both tests wait
 * for its end before they touch an entry. One test then writes a French.lproj and reads that back,
 * the other archives the file in memory and opens the archive. Both share the same table of rows.
 */
#include "tests/testsupport.h"

#include "engine/locarchiving.h"
#include "engine/locfile.h"
#include "engine/translationcheck.h"
#include "tests/engine/interfacetesting.h"

#include <QHash>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace interfacetesting;

namespace {

// A translation that no base text equals and that holds what must survive the round: quotes, an
// ampersand, angle brackets, a line break and text outside Latin script.
QString translated(const qm::Word &base)
{
    // The base text stays inside the translation, so entries with different base texts also get
    // different translations. The nibtool comparison needs this, as it has nothing but the
    // translations to tell entries apart.
    return u"«"_s + qm::wordText(base) + u"» & <ü \"ж\"\n中>"_s;
}

// Gives null both when no file object could be made and when reading has not ended after 20
// seconds. Callers check the pointer, because QVERIFY returns without a value and cannot be used
// in a function that returns one.
std::unique_ptr<qm::LocFile> readToTheEnd(const QString &path, int systemVersion)
{
    auto file = qm::LocFile::initWithPath(path, {}, {}, environment(systemVersion));
    // The wait is skipped when reading is already over. A spy made then would wait for a signal
    // that has already passed and run into the timeout.
    if (file && file->isReading()) {
        QSignalSpy finished(file.get(), &qm::LocFile::readingFinished);
        if (!finished.wait(20000))
            return nullptr;
    }
    return file;
}

// A copy of a corpus file in folder's English.lproj, where the tools may write beside it.
QString copiedSource(const QTemporaryDir &dir, const QString &source)
{
    // Only the file name is kept from the corpus path: en.lproj/SUUpdateAlert.xib becomes
    // English.lproj/SUUpdateAlert.xib in the temporary folder. An empty result means that the
    // folder or the copy could not be made.
    const QString copy = dir.path() + u"/English.lproj/"_s + QFileInfo(source).fileName();
    if (!QDir().mkpath(dir.path() + u"/English.lproj"_s) || !copyItem(qmtest::corpusPath(source), copy))
        return QString();
    return copy;
}

} // namespace

// Every real interface file of the corpus is read, every entry translated, the file written and the
// written file read back: every translation is there, on both roads.
class InterfaceCorpusTest : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("systemVersion");
        const QStringList sources{
            u"xib/01-sparkle-suupdatealert-de/SUUpdateAlert.xib"_s,
            u"xib/02-vienna-generalpreferencesview-en/GeneralPreferencesView.xib"_s,
            u"xib/03-vienna-syncingpreferencesview-cs/SyncingPreferencesView.xib"_s,
            u"xib/04-openemu-oelibrarycontroller/OELibraryController.xib"_s,
            u"xib/05-openemu-oeprefgameplaycontroller/OEPrefGameplayController.xib"_s,
            u"xib/06-vienna-generalpreferences-archive/GeneralPreferences.nib"_s,
            u"xib/base-localized-sparkle-suupdatealert/en.lproj/SUUpdateAlert.xib"_s,
            u"modern/adium-nib/Base.lproj/AccountProxy.nib"_s,
            u"modern/adium-nib/Base.lproj/AppearancePrefs.nib"_s,
        };
        // Two rows for each source, one per tool, so the nine sources give 18 runs.
        for (const QString &source : sources) {
            const QString name = QFileInfo(source).fileName();
            QTest::newRow(qPrintable(u"ibtool "_s + name)) << source << kLeopard;
            QTest::newRow(qPrintable(u"nibtool "_s + name)) << source << kTiger;
        }
    }
    void roundTrip()
    {
        QFETCH(QString, source);
        QFETCH(int, systemVersion);
        QTemporaryDir dir;
        const QString copy = copiedSource(dir, source);
        QVERIFY(!copy.isEmpty());
        const auto file = readToTheEnd(copy, systemVersion);
        QVERIFY(file);
        QCOMPARE(file->initError(), QString());
        // Guards against a reader that finds next to nothing: with no entries, the loops below
        // would compare two empty tables and pass.
        QVERIFY(file->allEntries().size() > 3);

        QHash<QString, QString> expected; // ibtool: by key of the strings line; nibtool: translations
        for (qm::LocEntry *entry : file->allEntries()) {
            // The translation has to be set before the insert, because the nibtool key is the
            // translated text itself. With nibtool, entries sharing a translation fall together in
            // the table, which then works as a set.
            entry->setLocalizedWord(translated(entry->baseWord()));
            expected.insert(systemVersion == kLeopard ? qm::wordText(entry->keyWord()) : qm::wordText(entry->localizedWord()),
                            qm::wordText(entry->localizedWord()));
        }
        const QString out = dir.path() + u"/French.lproj"_s;
        QVERIFY(QDir().mkpath(out));
        const qm::Result<qm::PlistDictionary> pairs = file->makeLocalizedFileAt(out);
        QVERIFY2(pairs.ok(), qPrintable(pairs.ok() ? QString() : pairs.failure().describe()));
        // The source folder must still hold the copied file and nothing else, so whatever the
        // tools write beside it has to be gone once the export is done.
        QCOMPARE(namesIn(dir.path() + u"/English.lproj"_s), QStringList{QFileInfo(source).fileName()});

        const auto back = readToTheEnd(out + u'/' + QFileInfo(source).fileName(), systemVersion);
        QVERIFY(back);
        // The counts are compared separately, since the hash tables merge equal keys and would not
        // show a lost duplicate.
        QCOMPARE(back->allEntries().size(), file->allEntries().size());
        QHash<QString, QString> found;
        for (const qm::LocEntry *entry : back->allEntries()) {
            // In the written file the translation has become the base text. The base words read
            // here are therefore held against the localized words set above.
            const QString base = qm::wordText(entry->baseWord());
            found.insert(systemVersion == kLeopard ? qm::wordText(entry->keyWord()) : base, base);
        }
        QCOMPARE(found, expected);
    }

    // A project file keeps every interface entry as it was read: the same words, the same pairs for
    // the dictionary and the same problems for the checks.
    void saveAndOpen_data() { roundTrip_data(); }
    void saveAndOpen()
    {
        QFETCH(QString, source);
        QFETCH(int, systemVersion);
        QTemporaryDir dir;
        const QString copy = copiedSource(dir, source);
        QVERIFY(!copy.isEmpty());
        std::vector<std::unique_ptr<qm::LocFile>> files;
        // The archive function takes a vector of owned files, so the file moves in there. The
        // reference below stays good as long as the vector is neither changed nor destroyed.
        files.push_back(readToTheEnd(copy, systemVersion));
        QVERIFY(files.front());
        const qm::LocFile &file = *files.front();
        // Some translated, with a problem or two for the checks.
        for (qsizetype i = 0; i < file.allEntries().size(); i += 2)
            file.allEntries().at(i)->setLocalizedWord(qm::wordText(file.allEntries().at(i)->baseWord()) + u" %@ "_s);

        const auto opened = qm::unarchiveFilesWithData(qm::archivedDataWithFiles(files), environment(systemVersion));
        QVERIFY2(opened, qPrintable(opened ? QString() : opened.failure().describe()));
        const qm::LocFile &back = *opened->front();
        QCOMPARE(back.allEntries().size(), file.allEntries().size());
        // Entries are paired by position, so the archive has to keep their order as well as their
        // contents.
        for (qsizetype i = 0; i < file.allEntries().size(); ++i) {
            const qm::LocEntry &a = *file.allEntries().at(i);
            const qm::LocEntry &b = *back.allEntries().at(i);
            QCOMPARE(b.entry(), a.entry());
            QCOMPARE(b.isLeopardNibEntry(), a.isLeopardNibEntry());
            QCOMPARE(b.baseWord(), a.baseWord());
            QCOMPARE(b.localizedWord(), a.localizedWord());
            QCOMPARE(b.keyWord(), a.keyWord());
            QCOMPARE(b.objectID(), a.objectID());
            QCOMPARE(b.wordType(), a.wordType());
            QCOMPARE(b.baseText(), a.baseText());
            QCOMPARE(b.isDone(), a.isDone());
        }
        QCOMPARE(back.dictionaryWithEntries(), file.dictionaryWithEntries());
        // A problem points at its entry, and the two files have entries of their own. Turning each
        // problem into text, the key word and the name of its kind, makes the two lists
        // comparable.
        const auto problems = [](const qm::LocFile &f) {
            QStringList found;
            for (const qm::EntryProblem &p : qm::checkEntries(f.allEntries()))
                found.append(qm::wordText(p.entry->keyWord()) + u": "_s + qm::problemKindName(p.problem.kind));
            return found;
        };
        QCOMPARE(problems(back), problems(file));
        // Without this, two empty lists would pass the comparison above. The " %@ " added to every
        // second translation, a mark and spaces at the end, is there to give the checks something
        // to report.
        QVERIFY(!problems(file).isEmpty());
    }
};

QM_TEST(InterfaceCorpusTest)
#include "tst_interfacecorpus.moc"
