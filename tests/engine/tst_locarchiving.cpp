#include "engine/locarchiving.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "formats/archiver.h"
#include "tests/testsupport.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;

namespace {

// One LocFile with three LocEntry objects ("Open" done, "Quit" not, "Save" done), as the platform writes it.
const QByteArray kFileList = qmtest::testData(u"archive/file-list.typedstream"_s);
constexpr qsizetype kThirdEntry = 0xfc; // its object, up to 0x11d

// The list with its third entry replaced by the given object bytes.
QByteArray withThirdEntry(const QByteArray &object)
{
    // Keeps bytes 0 to 0xfb and resumes at 0x11e, so exactly the 0x22 bytes of the third object
    // drop out. The replacement may have another length, since both offsets refer to the unchanged
    // fixture.
    return kFileList.left(kThirdEntry) + object + kFileList.mid(0x11e);
}

// Differs from kLocEntry in the version number alone, which is what the version 2 row below
// depends on.
constexpr ArchivingClass kLocEntryVersion2{"LocEntry", 2, &archiving::NSObject};
constexpr ArchivingClass kLocFile{"LocFile", 1, &archiving::NSObject};
constexpr ArchivingClass kLocEntry{"LocEntry", 1, &archiving::NSObject};

// A list of one LocFile whose entries `entries` writes.
template<typename Entries>
QByteArray fileList(Entries &&entries)
{
    // Each callback writes the contents of the object named just before it. encodeCount has to
    // match the number of elements that follow, here one file. The callback passed in runs after
    // the path, so it supplies whatever comes next in the LocFile.
    return Archiver::archivedDataWithRootObject([&](Archiver &coder) {
        coder.encodeObject(archiving::NSMutableArray, [&] {
            coder.encodeCount(1);
            coder.encodeObject(kLocFile, [&] {
                coder.encodeString(u"/tmp/Menu.strings");
                entries(coder);
            });
        });
    });
}

} // namespace

class LocArchivingTest : public QObject {
    Q_OBJECT
private slots:
    void repeatedEntryReadsAsItsOwnEntry()
    {
        // One byte takes the place of the whole third object, and the reader has to resolve it to
        // the first entry.
        Result<std::vector<std::unique_ptr<LocFile>>> files = unarchiveFilesWithData(withThirdEntry("\x9b"), {});
        QVERIFY2(files, qPrintable(files ? QString() : files.failure().describe()));
        const QList<LocEntry *> &entries = files->front()->allEntries();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries.at(2)->entry(), entries.at(0)->entry());
        // Equal text is not enough: the reader must build a second object, so that marking or
        // editing one entry leaves the other alone.
        QVERIFY(entries.at(2) != entries.at(0));
    }

    void checkOfAnotherIntegerTypeIsAccepted()
    {
        const QByteArray archive = fileList([](Archiver &coder) {
            coder.encodeObject(archiving::NSMutableArray, [&] {
                coder.encodeCount(1);
                coder.encodeObject(kLocEntry, [&] {
                    coder.encodeString(u"\"A\" = \"B\";");
                    // A number where the lists in the damaged rows write a Bool; the reader has to
                    // take 1 as done.
                    coder.encodeNumber(1);
                });
            });
        });
        Result<std::vector<std::unique_ptr<LocFile>>> files = unarchiveFilesWithData(archive, {});
        QVERIFY(files);
        QVERIFY(files->front()->allEntries().front()->isDone());
    }

    // An interface tool's entry keeps its key, base text and object ID once read back from a project.
    void interfaceEntryReadsBackAsOne()
    {
        const QString text = u"/* Class = \"NSMenuItem\"; title = \"Open\"; ObjectID = \"1Ll-uG-QWh\"; */\n"
                             "\"1Ll-uG-QWh.title\" = \"Ouvrir\";"_s;
        const QByteArray archive = fileList([&](Archiver &coder) {
            coder.encodeObject(archiving::NSMutableArray, [&] {
                coder.encodeCount(1);
                coder.encodeObject(kLocEntry, [&] {
                    coder.encodeString(text);
                    coder.encodeNumber(1);
                });
            });
        });
        Result<std::vector<std::unique_ptr<LocFile>>> files = unarchiveFilesWithData(archive, {});
        QVERIFY(files);
        const LocEntry &entry = *files->front()->allEntries().front();
        QVERIFY(entry.isLeopardNibEntry());
        QCOMPARE(entry.lookUpKey(), u"1Ll-uG-QWh.title"_s);
        // The base text comes from the title in the comment, not from the key or from the
        // translation Ouvrir in the pair below it.
        QCOMPARE(entry.baseText(), Word(u"Open"_s));
        QCOMPARE(entry.objectID(), Word(u"1Ll-uG-QWh"_s));
    }

    void filterOfReadingTimeBuildsTheShownEntries()
    {
        FormatEnvironment environment;
        environment.filter.ignoreLocalizedWords = true;
        Result<std::vector<std::unique_ptr<LocFile>>> files = unarchiveFilesWithData(kFileList, environment);
        QVERIFY(files);
        QCOMPARE(files->front()->allEntries().size(), 3);
        // Two of the three entries are done, so the filter leaves just the one for Quit, while
        // allEntries still holds all three.
        QCOMPARE(files->front()->entries().size(), 1);
        QVERIFY(files->front()->initError().isEmpty());
    }

    // Read from a project file, the entries keep their texts in its bytes where they own them, and
    // copy them from bytes they do not own; either way a change of the bytes or of one entry leaves
    // the others as read.
    void textsReadBackStayTheirOwn()
    {
        const QString plain = u"\"Open\" = \"Ouvrir « le » 文書\";"_s;
        const QString marked = u"\"Save\" = \"Enregistrer\";"_s;
        const QByteArray archive = fileList([&](Archiver &coder) {
            coder.encodeObject(archiving::NSMutableArray, [&] {
                coder.encodeCount(2);
                coder.encodeObject(kLocEntry, [&] {
                    coder.encodeString(plain);
                    coder.encodeBool(true);
                    coder.encodeString(u"The menu item ✓"_s);
                });
                coder.encodeObject(kLocEntry, [&] {
                    coder.encodeUtf8String("\xef\xbb\xbf" + marked.toUtf8()); // reads without its mark
                    coder.encodeBool(false);
                });
            });
        });
        for (const bool owned : {true, false}) {
            QByteArray buffer = archive;
            buffer.detach();
            const QByteArray storage = owned ? buffer : QByteArray::fromRawData(buffer.constData(), buffer.size());
            Result<std::vector<std::unique_ptr<LocFile>>> files = unarchiveFilesWithData(storage, {}, storage);
            QVERIFY2(files, qPrintable(files ? QString() : files.failure().describe()));
            buffer.fill('x'); // the bytes the entries were read from change, or are gone
            const QList<LocEntry *> &entries = files->front()->allEntries();
            QCOMPARE(entries.size(), 2);
            entries.at(1)->setLocalizedWord(u"Sauver"_s);
            QCOMPARE(entries.at(0)->entry(), plain);
            QCOMPARE(entries.at(0)->comment(), u"The menu item ✓"_s);
            QCOMPARE(entries.at(0)->localizedWord(), Word(u"Ouvrir « le » 文書"_s));
            QCOMPARE(entries.at(1)->entry(), u"\"Save\" = \"Sauver\";"_s);
            QVERIFY(!entries.at(1)->hasComment());
            // Written again, the first entry is the bytes it was read from.
            const QByteArray again = archivedDataWithFiles(*files);
            QVERIFY(again.contains(plain.toUtf8()));
            QVERIFY(!again.contains("\xef\xbb\xbf"));
        }
    }

    void damagedListsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::newRow("entry that contains its file") << withThirdEntry("\x96");
        QTest::newRow("entry that is a text") << withThirdEntry(QByteArray::fromHex("849999016186"));
        // 0xe0 lies 28 bytes before the third entry, so the data breaks off while the list still
        // owes an element.
        QTest::newRow("truncated") << kFileList.left(0xe0);
        QTest::newRow("entry of version 2") << fileList([](Archiver &coder) {
            coder.encodeObject(archiving::NSMutableArray, [&] {
                coder.encodeCount(1);
                coder.encodeObject(kLocEntryVersion2, [&] {
                    coder.encodeString(u"\"A\" = \"B\";");
                    coder.encodeBool(true);
                });
            });
        });
        QTest::newRow("entry with a third field") << fileList([](Archiver &coder) {
            coder.encodeObject(archiving::NSMutableArray, [&] {
                coder.encodeCount(1);
                coder.encodeObject(kLocEntry, [&] {
                    coder.encodeString(u"\"A\" = \"B\";");
                    coder.encodeBool(true);
                    coder.encodeBool(true);
                });
            });
        });
        QTest::newRow("entry without its text") << fileList([](Archiver &coder) {
            coder.encodeObject(archiving::NSMutableArray, [&] {
                coder.encodeCount(1);
                coder.encodeObject(kLocEntry, [&] {
                    coder.encodeNil();
                    coder.encodeBool(true);
                });
            });
        });
        QTest::newRow("entries that are not a list") << fileList([](Archiver &coder) { coder.encodeString(u"entries"); });
        // Written without fileList, because that helper puts an array at the root.
        QTest::newRow("root that is not a list") << Archiver::archivedDataWithRootObject([](Archiver &coder) {
            coder.encodeString(u"files");
        });
    }
    void damagedListsAreRefused()
    {
        QFETCH(QByteArray, archive);
        Result<std::vector<std::unique_ptr<LocFile>>> files = unarchiveFilesWithData(archive, {});
        QVERIFY(!files);
        QVERIFY(!files.failure().text.isEmpty());
    }
};

QM_TEST(LocArchivingTest)
#include "tst_locarchiving.moc"
