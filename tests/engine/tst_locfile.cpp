#include "engine/locfile.h"
#include "tests/engine/notificationspy.h"
#include "tests/testsupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using qm::LocEntry;
using qm::LocFile;
using qm::Word;

namespace {

// Returns the full path, or a null string if the file cannot be opened or takes fewer bytes than
// given. The file is closed when the function returns, so it can be read right after.
QString writeSource(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// A file of the given entry texts; the first `done` of them are marked done.
std::unique_ptr<LocFile> fileWithEntries(const QTemporaryDir &dir, const QStringList &texts, qsizetype done = 0,
                                         const qm::EntryFilter &filter = {})
{
    qm::FormatEnvironment environment;
    environment.filter = filter;
    // An empty source file is enough to get a LocFile, since its entries are replaced below.
    std::unique_ptr<LocFile> file = LocFile::initWithPath(writeSource(dir, u"Made.strings"_s, {}), {}, {}, environment);
    std::vector<std::unique_ptr<LocEntry>> entries;
    for (const QString &text : texts) {
        entries.push_back(LocEntry::initWithEntry(text));
        // The size already includes the entry just added, so with done = 3 the entries at sizes 1,
        // 2 and 3 are marked.
        if (qsizetype(entries.size()) <= done)
            entries.back()->setCheck(true);
    }
    // The marks are set before this point and the shown list is built after it, so the filter sees
    // the final state of the entries.
    file->setAllEntries(std::move(entries));
    file->resetEntries();
    return file;
}

QStringList plainTexts(int count)
{
    QStringList texts;
    // One arg call fills both places, giving equal words such as Word 0 and Word 0. Such an entry
    // is not done after reading, so the done count comes from fileWithEntries alone.
    for (int i = 0; i < count; ++i)
        texts.append(u"\"Word %1\" = \"Word %1\";"_s.arg(i));
    return texts;
}

// Blank, so it is done as soon as it is read, and the filter for empty entries hides it.
const QString kIbtoolEmpty = u"/* Class = \"NSBox\"; title = \"\"; ObjectID = \"9\"; */\n\"9.title\" = \"\";"_s;
const QString kIbtoolFull = u"/* Class = \"NSWindow\"; title = \"Main\"; ObjectID = \"5\"; */\n\"5.title\" = \"Main\";"_s;

} // namespace

class LocFileTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void refusedKinds_data();
    void refusedKinds();
    void statusAndColor_data();
    void statusAndColor();
    void statusFollowsEveryDoneMark();
    void hidingDoneEntries();
    void hidingEmptyEntries();
    void searchCoversCommentsInAnyCase();
    void searchNeverShowsHiddenEntries();
    void searchWithNoneShowsAll();
    void entryForKeyGivesTheFirst();
    void dictionaryWithEntries();
    void finishNotificationComesBeforeTheShownList();
    void changesAreAnnounced();
    void assignedEntriesKeepTheInvariant();
    void namedProperties();

private:
    // Replacing the pointer in init deletes the previous directory along with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void LocFileTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void LocFileTest::refusedKinds_data()
{
    QTest::addColumn<QString>("name");
    // The kind is recognised by the extension with its exact case, so these first two names fail
    // although their lower-case forms are known kinds.
    QTest::newRow("upper-case NIB") << u"Main.NIB"_s;
    QTest::newRow("mixed-case Strings") << u"Localizable.Strings"_s;
    QTest::newRow("text file") << u"readme.txt"_s;
    QTest::newRow("no extension") << u"strings"_s;
}

void LocFileTest::refusedKinds()
{
    QFETCH(QString, name);
    NotificationSpy spy(LocFile::finishReadingFileNotification());
    // The content is a valid pair, so a refusal can only be due to the name.
    const QString path = writeSource(*m_dir, name, "\"a\" = \"b\";\n");
    QVERIFY(!path.isEmpty());
    QVERIFY(!LocFile::initWithPath(path, {}, {}, {}));
    QCOMPARE(spy.count(), 0);
}

void LocFileTest::statusAndColor_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("done");
    QTest::addColumn<QString>("status");
    QTest::addColumn<qm::StatusColor>("color");
    QTest::newRow("three of ten") << 10 << 3 << u"3/10"_s << qm::StatusColor::Red;
    QTest::newRow("all ten") << 10 << 10 << u"10/10"_s << qm::StatusColor::Black;
    // Black means that no entry is left undone, which also holds for a file without entries.
    QTest::newRow("no entries") << 0 << 0 << u"0/0"_s << qm::StatusColor::Black;
}

void LocFileTest::statusAndColor()
{
    QFETCH(int, count);
    QFETCH(int, done);
    const std::unique_ptr<LocFile> file = fileWithEntries(*m_dir, plainTexts(count), done);
    QTEST(file->status(), "status");
    QTEST(file->color(), "color");
    QTEST(file->valueForKey(u"status").toString(), "status");
}

// The views ask for the counts at every paint, between marks made in any order, on any file.
void LocFileTest::statusFollowsEveryDoneMark()
{
    const std::unique_ptr<LocFile> file = fileWithEntries(*m_dir, plainTexts(4), 1);
    const std::unique_ptr<LocFile> other = fileWithEntries(*m_dir, plainTexts(2));
    QCOMPARE(file->status(), u"1/4"_s);
    QCOMPARE(other->status(), u"0/2"_s);
    for (LocEntry *entry : file->allEntries())
        entry->setCheck(true);
    QCOMPARE(file->status(), u"4/4"_s);
    QCOMPARE(file->color(), qm::StatusColor::Black);
    other->allEntries().first()->setCheck(true);
    QCOMPARE(other->status(), u"1/2"_s);
    QCOMPARE(file->status(), u"4/4"_s);
    file->allEntries().last()->setCheck(false);
    QCOMPARE(file->doneCount(), 3);
    QCOMPARE(file->color(), qm::StatusColor::Red);
    std::vector<std::unique_ptr<LocEntry>> replaced;
    replaced.push_back(LocEntry::initWithEntry(plainTexts(1).first()));
    file->setAllEntries(std::move(replaced));
    QCOMPARE(file->status(), u"0/1"_s);
    file->appendEntry(LocEntry::initWithBaseWord(u"Open"_s, Word(u"Ouvrir"_s)));
    QCOMPARE(file->status(), u"1/2"_s);
}

void LocFileTest::hidingDoneEntries()
{
    // The two filter flags are given by position: the first hides empty entries, the second hides
    // done ones. Of 10 entries 3 are done, so 7 are shown, while the status still counts all 10.
    const std::unique_ptr<LocFile> file = fileWithEntries(*m_dir, plainTexts(10), 3, {false, true});
    QCOMPARE(file->entries().size(), 7);
    QCOMPARE(file->allEntries().size(), 10);
    QCOMPARE(file->status(), u"3/10"_s);
    for (const LocEntry *entry : file->entries())
        QVERIFY(!entry->isDone());
    // Marked done later: it leaves at the next rebuild, not before.
    file->entries().first()->setCheck(true);
    QCOMPARE(file->entries().size(), 7);
    file->resetEntries();
    QCOMPARE(file->entries().size(), 6);
    file->setFilter({});
    file->resetEntries();
    QCOMPARE(file->entries().size(), 10);
}

void LocFileTest::hidingEmptyEntries()
{
    const std::unique_ptr<LocFile> file = fileWithEntries(*m_dir, {kIbtoolEmpty, kIbtoolFull}, 0, {true, false});
    QCOMPARE(file->entries().size(), 1);
    QCOMPARE(file->entries().first(), file->allEntries().at(1));
    // The text gives the entry a value, so it is no longer empty and appears at the next rebuild.
    file->allEntries().first()->setLocalizedWord(u"Box"_s);
    file->resetEntries();
    QCOMPARE(file->entries().size(), 2);
}

void LocFileTest::searchCoversCommentsInAnyCase()
{
    QStringList texts = plainTexts(3);
    texts.insert(1, kIbtoolFull);
    texts.append(kIbtoolEmpty);
    const std::unique_ptr<LocFile> file = fileWithEntries(*m_dir, texts);
    file->searchEntryWithKey(u"objectid"_s);
    // The order is Word 0, full, Word 1, Word 2, empty. The term objectid occurs just in the
    // comments of entries 1 and 4, and with different case.
    QCOMPARE(file->entries(), (QList<LocEntry *>{file->allEntries().at(1), file->allEntries().at(4)}));
    file->searchEntryWithKey(u"WORD 2"_s);
    QCOMPARE(file->entries(), QList<LocEntry *>{file->allEntries().at(3)});
}

void LocFileTest::searchNeverShowsHiddenEntries()
{
    const std::unique_ptr<LocFile> file = fileWithEntries(*m_dir, plainTexts(10), 5, {false, true});
    // All ten texts contain the word, but a search selects from what the filter allows, which
    // leaves the 5 that are not done.
    file->searchEntryWithKey(u"word"_s);
    QCOMPARE(file->entries().size(), 5);
    for (const LocEntry *entry : file->entries())
        QVERIFY(!entry->isDone());
}

void LocFileTest::searchWithNoneShowsAll()
{
    const std::unique_ptr<LocFile> file = fileWithEntries(*m_dir, plainTexts(4));
    file->searchEntryWithKey(u"Word 1"_s);
    QCOMPARE(file->entries().size(), 1);
    file->searchEntryWithKey(std::nullopt);
    QCOMPARE(file->entries().size(), 4);
    // The list is narrowed again first, because otherwise the next check would pass even if an
    // empty term did nothing.
    file->searchEntryWithKey(u"Word 1"_s);
    file->searchEntryWithKey(QString());
    QCOMPARE(file->entries().size(), 4);
}

void LocFileTest::entryForKeyGivesTheFirst()
{
    const std::unique_ptr<LocFile> file =
        fileWithEntries(*m_dir, {u"\"Open\" = \"Ouvrir\";"_s, u"\"open\" = \"x\";"_s, u"\"Open\" = \"Öffnen\";"_s});
    // These entries have no key of their own, so they are found by base word. Case must match
    // exactly, and of the two entries for Open the earlier one wins.
    QCOMPARE(file->entryForKey(u"Open"_s), file->allEntries().at(0));
    QCOMPARE(file->entryForKey(u"open"_s), file->allEntries().at(1));
    QCOMPARE(file->entryForKey(u"OPEN"_s), nullptr);
    QCOMPARE(file->entryForKey(QString()), nullptr);
    QCOMPARE(file->entryForKey(std::nullopt), nullptr);
}

void LocFileTest::dictionaryWithEntries()
{
    const std::unique_ptr<LocFile> file = fileWithEntries(
        *m_dir, {u"\"Open\" = \"Ouvrir\";"_s, u"\"Same\" = \"Same\";"_s, u"\"Empty\" = \"\";"_s, kIbtoolEmpty,
                 u"\"Save\" = \"Sauver\";"_s, u"\"Open\" = \"Ouvrir un\";"_s});
    const qm::PlistDictionary pairs = file->dictionaryWithEntries();
    // Same is left out because its words are equal, and the two empty entries because they have no
    // translation.
    QCOMPARE(pairs.keys(), (QStringList{u"Open"_s, u"Save"_s}));
    // For a repeated word the last entry wins here, the reverse of entryForKey.
    QCOMPARE(pairs.string(u"Open"_s), u"Ouvrir un"_s);
    QCOMPARE(pairs.string(u"Save"_s), u"Sauver"_s);
    QCOMPARE(file->dictionaryFromEntries(), pairs);
}

void LocFileTest::finishNotificationComesBeforeTheShownList()
{
    const QString path = writeSource(*m_dir, u"Localizable.strings"_s, "\"a\" = \"A\";\n\"b\" = \"B\";\n");
    // Starting at -1 keeps a notification that never came apart from one that came while the lists
    // were empty.
    qsizetype allAtPost = -1;
    qsizetype shownAtPost = -1;
    qm::Object *poster = nullptr;
    // The observer has to exist before the file does, so no particular poster can be named and
    // null is passed.
    auto observation = qm::NotificationCenter::defaultCenter().addObserver(
        LocFile::finishReadingFileNotification(), nullptr, [&](const qm::Notification &notification) {
            poster = notification.object;
            if (auto *file = dynamic_cast<LocFile *>(notification.object)) {
                allAtPost = file->allEntries().size();
                shownAtPost = file->entries().size();
            }
        });
    const std::unique_ptr<LocFile> file = LocFile::initWithPath(path, {}, {}, {});
    QVERIFY(file);
    QCOMPARE(poster, static_cast<qm::Object *>(file.get()));
    QCOMPARE(allAtPost, 2);
    // A listener must read allEntries: the shown list is filled after the post, and is complete
    // once initWithPath returns.
    QCOMPARE(shownAtPost, 0);
    QCOMPARE(file->entries().size(), 2);
}

void LocFileTest::changesAreAnnounced()
{
    const std::unique_ptr<LocFile> file = fileWithEntries(*m_dir, plainTexts(3));
    // The spies are created after the set-up, so its own signals are not counted.
    QSignalSpy entries(file.get(), &LocFile::entriesChanged);
    QSignalSpy all(file.get(), &LocFile::allEntriesChanged);
    QSignalSpy color(file.get(), &LocFile::colorChanged);
    file->resetEntries();
    QCOMPARE(entries.size(), 1);
    QVERIFY(file->setValueForKey(u"color", QVariant()));
    QCOMPARE(color.size(), 1);
    QVERIFY(file->setValueForKey(u"allEntries", QVariant::fromValue(file->allEntries())));
    QCOMPARE(all.size(), 1);
    // The shown list holds plain pointers to entries owned by the file, so it has to be emptied
    // along with them.
    file->setAllEntries({});
    QCOMPARE(all.size(), 2);
    QVERIFY(file->entries().isEmpty());
}

void LocFileTest::assignedEntriesKeepTheInvariant()
{
    const std::unique_ptr<LocFile> file = fileWithEntries(*m_dir, plainTexts(4));
    const std::unique_ptr<LocFile> other = fileWithEntries(*m_dir, plainTexts(1));
    const QList<LocEntry *> all = file->allEntries();
    // The entry of the other file and the repeated one are dropped. The rest keep the order given
    // here, not that of allEntries, so entry 0 ends up at index 1.
    file->setEntries({all.at(2), other->allEntries().first(), all.at(0), all.at(2)});
    QCOMPARE(file->entries(), (QList<LocEntry *>{all.at(2), all.at(0)}));
    QCOMPARE(file->indexOfShownEntry(all.at(0)), 1);
    QCOMPARE(file->indexOfShownEntry(all.at(1)), -1);
    QVERIFY(file->setValueForKey(u"entries", QVariant::fromValue(QList<LocEntry *>{all.at(3)})));
    // The lookup follows the new list: entry 3 is now first, and entry 0, shown a moment ago,
    // gives -1.
    QCOMPARE(file->indexOfShownEntry(all.at(3)), 0);
    QCOMPARE(file->indexOfShownEntry(all.at(0)), -1);
}

void LocFileTest::namedProperties()
{
    const std::unique_ptr<LocFile> file = fileWithEntries(*m_dir, plainTexts(2), 1);
    QCOMPARE(file->valueForKey(u"path").toString(), m_dir->filePath(u"Made.strings"_s));
    QCOMPARE(file->valueForKey(u"fileName").toString(), u"Made.strings"_s);
    QCOMPARE(file->valueForKey(u"color").toString(), u"red"_s);
    QCOMPARE(file->valueForKey(u"entries").value<QList<LocEntry *>>(), file->entries());
    QCOMPARE(file->valueForKey(u"allEntries").value<QList<LocEntry *>>().size(), 2);
    // The error from reading the empty source file is still there, although entries were assigned
    // afterwards.
    QVERIFY(!file->valueForKey(u"initError").toString().isEmpty());
}

QM_TEST(LocFileTest)
#include "tst_locfile.moc"
