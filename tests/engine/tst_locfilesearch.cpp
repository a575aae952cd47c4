#include "engine/locfile.h"
#include "tests/testsupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using qm::LocEntry;
using qm::LocFile;
using qm::Word;

namespace {

// A file of the given entry texts, each marked done or not as the flag beside it says.
std::unique_ptr<LocFile> fileWithEntries(const QTemporaryDir &dir, const QList<std::pair<QString, bool>> &texts,
                                         const qm::EntryFilter &filter)
{
    const QString path = dir.filePath(u"Search.strings"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return nullptr;
    file.close();
    qm::FormatEnvironment environment;
    environment.filter = filter;
    std::unique_ptr<LocFile> made = LocFile::initWithPath(path, {}, {}, environment);
    std::vector<std::unique_ptr<LocEntry>> entries;
    for (const auto &[text, done] : texts) {
        entries.push_back(LocEntry::initWithEntry(text));
        entries.back()->setCheck(done);
    }
    made->setAllEntries(std::move(entries));
    return made;
}

QStringList baseWords(const LocFile &file)
{
    QStringList words;
    for (const LocEntry *entry : file.entries())
        words.append(qm::wordText(entry->baseWord()));
    return words;
}

} // namespace

// What a search keystroke does to a file: the shown list changes once, whatever the key.
class LocFileSearchTest : public QObject {
    Q_OBJECT
private slots:
    void announcedOnce_data();
    void announcedOnce();
};

void LocFileSearchTest::announcedOnce_data()
{
    QTest::addColumn<Word>("key");
    QTest::addColumn<bool>("hideDone");
    QTest::addColumn<QStringList>("shown");
    const QStringList all = {u"Open"_s, u"Open Recent"_s, u"Save"_s, u"Straße"_s, u"Kelvin"_s};
    QTest::newRow("none") << Word() << false << all;
    QTest::newRow("empty") << Word(QString()) << false << all;
    QTest::newRow("any case") << Word(u"oPEN"_s) << false << QStringList{u"Open"_s, u"Open Recent"_s};
    QTest::newRow("in the comment") << Word(u"menu"_s) << false << QStringList{u"Open Recent"_s};
    QTest::newRow("folded letters") << Word(u"STRASSE"_s) << false << QStringList();
    QTest::newRow("kelvin sign") << Word(u"\u212Aelvin"_s) << false << QStringList{u"Kelvin"_s};
    QTest::newRow("no match") << Word(u"Quit"_s) << false << QStringList();
    QTest::newRow("done entries stay hidden") << Word(u"open"_s) << true << QStringList{u"Open Recent"_s};
}

void LocFileSearchTest::announcedOnce()
{
    QFETCH(Word, key);
    QFETCH(bool, hideDone);
    QFETCH(QStringList, shown);
    QTemporaryDir dir;
    const std::unique_ptr<LocFile> file =
        fileWithEntries(dir,
                        {{u"\"Open\" = \"Ouvrir\";"_s, true},
                         {u"/* File menu */\n\"Open Recent\" = \"Open Recent\";"_s, false},
                         {u"\"Save\" = \"Save\";"_s, false},
                         {u"\"Straße\" = \"Straße\";"_s, false},
                         {u"\"Kelvin\" = \"Kelvin\";"_s, false}},
                        qm::EntryFilter{false, hideDone});
    QVERIFY(file);
    file->searchEntryWithKey(u"x"_s);
    QSignalSpy changed(file.get(), &LocFile::entriesChanged);
    file->searchEntryWithKey(key);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(baseWords(*file), shown);
}

QM_TEST(LocFileSearchTest)
#include "tst_locfilesearch.moc"
