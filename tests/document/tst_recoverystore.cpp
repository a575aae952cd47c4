/*
 * Checks crash recovery in two halves: the store, which keeps recovery files with a lock beside
 * them, and the driver, which writes edited documents to that store on a timer. A slot holds its
 * lock while the object lives. Once it is destroyed or its process dies, recoverableFiles offers
 * the file, which can then be restored into a document, adopted by a new slot or discarded. Many
 * tests use an inner block to let go of a slot or driver before they look at the store. Saving a
 * document or discarding its recovery removes the file, while closing it leaves the file behind.
 */
#include "document/autosavedriver.h"
#include "document/recoverystore.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "platform/files.h"
#include "tests/document/flowtesting.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace qm;
using namespace flowtesting;

namespace {

// A document with one string table, edited after it was made.
struct RecoveryFixture : Fixture {
    // The base Fixture is built before the store member, so path can already be called in the
    // initializer list. The store gets a folder of the fixture's own instead of the default one.
    RecoveryFixture()
        : store(path(u"Recovery"_s))
    {
        const QString source = makeFile(path(u"English.lproj/a.strings"_s), "\"Open\" = \"Open\";\n\"Quit\" = \"Quit\";\n");
        document->appendFile(LocFile::initWithPath(source, {}, {}, document->formatEnvironment()));
        // The edit matters, since the driver passes over documents that are not edited.
        document->setTitle(u"Before the crash"_s);
        document->update();
    }

    std::unique_ptr<MyDocument> freshDocument() { return std::make_unique<MyDocument>(defaults); }

    // A copy of this process writes a recovery file (and removes it again when asked), then is killed
    // while it holds the lock: what a crash leaves. True when it died by the signal.
    bool writeInAProcessThatIsKilled(const QByteArray &data, bool removeAgain)
    {
        // The child gets a copy of the fixture, but the lock it takes belongs to its own process,
        // which is what the store has to judge later.
        const pid_t child = fork();
        if (child == 0) {
            std::unique_ptr<RecoverySlot> slot = store.newSlot();
            // On failure _exit ends the child without destructors or exit handlers, so its copy of
            // the fixture can't clean up files the parent still uses. Leaving with a code instead
            // of a signal makes the function return false.
            if (!slot || !slot->write(data, path(u"Job.qmproj"_s), document->title()) || (removeAgain && !slot->remove()))
                _exit(1);
            ::kill(getpid(), SIGKILL);
        }
        int status = 0;
        // When fork fails, child is -1 and the first test stops before waitpid, which would
        // otherwise wait for any child. Waiting also clears the dead child's process entry. Until
        // then its id would still seem to be in use.
        return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    RecoveryStore store;
};

} // namespace

// The recovery files: written beside nothing of the user's, found at start unless their program runs.
class RecoveryStoreTest : public QObject {
    Q_OBJECT
private slots:
    void defaultFolderIsInApplicationSupport()
    {
        // Only the last two folder names are compared, since the path above them differs between
        // machines.
        QCOMPARE(QFileInfo(RecoveryStore::defaultFolder()).fileName(), u"Recovery"_s);
        QCOMPARE(QFileInfo(QFileInfo(RecoveryStore::defaultFolder()).path()).fileName(), u"Quillmere"_s);
    }

    void roundTrip()
    {
        RecoveryFixture f;
        const QString project = f.path(u"Job.qmproj"_s);
        const QByteArray data = f.document->dataRepresentationOfType(MyDocument::projectFileExtension());
        QString written;
        {
            // The slot lives in this block alone. Its end releases the lock but leaves the file on
            // disk.
            std::unique_ptr<RecoverySlot> slot = f.store.newSlot();
            QVERIFY(slot && slot->isHeld());
            QVERIFY(slot->write(data, project, f.document->title()));
            written = slot->path();
            QCOMPARE(QFileInfo(written).path(), f.store.folder());
            // Its program still runs: nothing to offer, however long it has held the file.
            QVERIFY(f.store.recoverableFiles().isEmpty());
            QFile lock(written + u".lock"_s);
            // Setting a file time needs an open file, and ReadWrite opens it without cutting off
            // what the lock holds.
            QVERIFY(lock.open(QIODevice::ReadWrite));
            // The lock is made to look two hours old, 7200 seconds. A store that judged locks by
            // age would now offer a file still in use.
            QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
            lock.close();
            QVERIFY(f.store.recoverableFiles().isEmpty());
        }
        // The program that held it is gone, as after a crash.
        const QList<RecoveryRecord> found = f.store.recoverableFiles();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.at(0).path, written);
        QCOMPARE(found.at(0).fileName, project);
        QCOMPARE(found.at(0).title, u"Before the crash"_s);
        // The check allows a minute either way, as the time of writing is not known exactly.
        QVERIFY(qAbs(found.at(0).savedAt.secsTo(QDateTime::currentDateTimeUtc())) < 60);

        std::unique_ptr<MyDocument> restored = f.freshDocument();
        QVERIFY(RecoveryStore::restore(found.at(0), *restored));
        // The restored content is not in the project file, so the document must count as edited,
        // or it could be closed without a save.
        QVERIFY(restored->isDocumentEdited());
        QCOMPARE(restored->title(), u"Before the crash"_s);
        QCOMPARE(fileNames(*restored), QStringList{u"a.strings"_s});
        QCOMPARE(restored->dataRepresentationOfType(MyDocument::projectFileExtension()), data);
        // The project file itself was never written.
        QVERIFY(!QFileInfo::exists(project));
    }

    void aKilledProgramsFileIsOffered()
    {
        RecoveryFixture f;
        const QByteArray data = f.document->dataRepresentationOfType(MyDocument::projectFileExtension());
        QVERIFY(f.writeInAProcessThatIsKilled(data, false));
        QCOMPARE(QDir(f.store.folder()).entryList(QDir::Files).size(), 2); // the file and its lock
        const QList<RecoveryRecord> found = f.store.recoverableFiles();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.at(0).fileName, f.path(u"Job.qmproj"_s));
        std::unique_ptr<MyDocument> restored = f.freshDocument();
        QVERIFY(RecoveryStore::restore(found.at(0), *restored));
        QCOMPARE(restored->dataRepresentationOfType(MyDocument::projectFileExtension()), data);
        // The dead process left its lock file behind, so adopting has to take that over rather
        // than treat the file as held.
        QVERIFY(RecoveryStore::adopt(found.at(0)));
    }

    void aKilledProgramsLeftOverLockGoes()
    {
        RecoveryFixture f;
        // The child removes its recovery file but is killed before it lets go of the slot, so the
        // lock is the one file left.
        QVERIFY(f.writeInAProcessThatIsKilled("data", true));
        QCOMPARE(QDir(f.store.folder()).entryList(QDir::Files).size(), 1);
        // Looking for files also tidies up: this call removes the lock that has neither a recovery
        // file nor a living holder.
        QVERIFY(f.store.recoverableFiles().isEmpty());
        QVERIFY(QDir(f.store.folder()).isEmpty());
    }

    void adoptedFileIsNoLongerOffered()
    {
        RecoveryFixture f;
        {
            std::unique_ptr<RecoverySlot> slot = f.store.newSlot();
            QVERIFY(slot && slot->write("data", {}, u"t"_s));
        }
        const QList<RecoveryRecord> found = f.store.recoverableFiles();
        QCOMPARE(found.size(), 1);
        // An empty name marks a document that had no project file when it was written.
        QCOMPARE(found.at(0).fileName, QString());
        std::unique_ptr<RecoverySlot> adopted = RecoveryStore::adopt(found.at(0));
        QVERIFY(adopted && adopted->isHeld());
        QVERIFY(f.store.recoverableFiles().isEmpty());
        // The adopted slot holds the lock, so discarding through the old record is refused, even
        // within the same process, and the file stays.
        QVERIFY(!RecoveryStore::discard(found.at(0)));
        QVERIFY(adopted->hasFile());
        QVERIFY(adopted->remove());
        QVERIFY(!QFileInfo::exists(found.at(0).path));
    }

    void discardRemovesTheFile()
    {
        RecoveryFixture f;
        {
            std::unique_ptr<RecoverySlot> slot = f.store.newSlot();
            QVERIFY(slot && slot->write("data", {}, u"t"_s));
        }
        const QList<RecoveryRecord> found = f.store.recoverableFiles();
        QCOMPARE(found.size(), 1);
        // The slot's block has ended, so nothing holds the lock and the discard goes through.
        QVERIFY(RecoveryStore::discard(found.at(0)));
        QVERIFY(f.store.recoverableFiles().isEmpty());
        QVERIFY(!QFileInfo::exists(found.at(0).path));
    }

    void filesThatDoNotReadAreLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        // The length is given because the first byte is zero, which would end a plain C string at
        // once: two control bytes and seven letters make 9.
        QTest::newRow("not a property list") << QByteArray("\x00\x01garbage", 9);
        // This one reads as a property list and even has a title, but without the project data
        // there is nothing to restore. The next row reads too, but as a list instead of a
        // dictionary.
        QTest::newRow("no project data") << QByteArray("<plist><dict><key>title</key><string>t</string></dict></plist>");
        QTest::newRow("a list") << QByteArray("(a, b)");
    }

    void filesThatDoNotReadAreLeftAlone()
    {
        QFETCH(QByteArray, bytes);
        RecoveryFixture f;
        const QString path = makeFile(f.path(u"Recovery/odd.qmrecovery"_s), bytes);
        QVERIFY(!path.isEmpty());
        QVERIFY(f.store.recoverableFiles().isEmpty());
        // Such a file is neither offered nor deleted, so whatever it holds is not lost.
        QVERIFY(QFileInfo::exists(path));
    }

    void restoreOfABrokenProjectChangesNothing()
    {
        RecoveryFixture f;
        {
            std::unique_ptr<RecoverySlot> slot = f.store.newSlot();
            QVERIFY(slot && slot->write("not an archive", {}, u"t"_s));
        }
        const QList<RecoveryRecord> found = f.store.recoverableFiles();
        // The file is offered although its project data is broken, because the record around that
        // data reads well. The fault shows only on restore.
        QCOMPARE(found.size(), 1);
        std::unique_ptr<MyDocument> document = f.freshDocument();
        const Status restored = RecoveryStore::restore(found.at(0), *document);
        QVERIFY(!restored);
        // The failure names the recovery file, and the document keeps the title and unedited state
        // it was created with.
        QCOMPARE(restored.failure().path, found.at(0).path);
        QVERIFY(!document->isDocumentEdited());
        QCOMPARE(document->title(), u"Title"_s);
    }
};

// The timer that writes edited documents to their recovery files.
class AutosaveDriverTest : public QObject {
    Q_OBJECT
private slots:
    void intervalComesFromTheDefaults_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("milliseconds");
        // The value is in seconds and the result in milliseconds, so 0.25 gives 250. Zero and
        // negative values turn autosaving off, text falls back to the 60 seconds used when unset,
        // and a week is cut to one day, 86400000.
        QTest::newRow("unset") << QVariant() << 60000;
        QTest::newRow("seconds") << QVariant(30) << 30000;
        QTest::newRow("fraction") << QVariant(0.25) << 250;
        QTest::newRow("off") << QVariant(0) << 0;
        QTest::newRow("negative") << QVariant(-5) << 0;
        QTest::newRow("text") << QVariant(u"soon"_s) << 60000;
        QTest::newRow("a week") << QVariant(604800) << 86400000;
    }

    void intervalComesFromTheDefaults()
    {
        QFETCH(QVariant, value);
        QFETCH(int, milliseconds);
        RecoveryFixture f;
        // Written as any program may have left it, not only as the number field stores it.
        f.defaults.setValue(QString(qm::settings::autosaveInterval.key), value);
        AutosaveDriver driver(f.defaults, f.store);
        QCOMPARE(driver.intervalMilliseconds(), milliseconds);
        QCOMPARE(driver.isActive(), milliseconds > 0);
    }

    void changingTheIntervalRestartsTheTimer()
    {
        RecoveryFixture f;
        AutosaveDriver driver(f.defaults, f.store);
        QVERIFY(driver.isActive());
        // Nothing is called on the driver here: it follows the defaults itself, stopping at 0 and
        // starting again at 0.05 seconds.
        f.defaults.setValue(qm::settings::autosaveInterval, 0);
        QVERIFY(!driver.isActive());
        f.defaults.setValue(qm::settings::autosaveInterval, 0.05);
        QVERIFY(driver.isActive());
        QCOMPARE(driver.intervalMilliseconds(), 50);
    }

    void writesEditedDocumentsAtTheInterval()
    {
        RecoveryFixture f;
        f.defaults.setValue(qm::settings::autosaveInterval, 0.05);
        AutosaveDriver driver(f.defaults, f.store);
        QString project = f.path(u"Job.qmproj"_s);
        // The driver gets a function instead of a fixed path, and the lambda captures project by
        // reference, so the new name set further down is seen at the next write.
        driver.addDocument(f.document.get(), [&] { return project; });
        QSignalSpy autosaved(&driver, &AutosaveDriver::autosaved);
        // The wait runs the event loop, which the timer needs in order to fire.
        QTRY_COMPARE(autosaved.size(), 1);
        const RecoverySlot *slot = driver.slotOf(f.document.get());
        QVERIFY(slot && slot->hasFile());
        QVERIFY(!QFileInfo::exists(project));

        // Unchanged since: not written again.
        driver.autosaveNow();
        QCOMPARE(autosaved.size(), 1);
        f.document->setTitle(u"After"_s);
        QTRY_COMPARE(autosaved.size(), 2);
        // A new name is written too.
        project = f.path(u"Renamed.qmproj"_s);
        // The document is the same as at the last write, but the path stored with it has changed,
        // and that alone calls for a new write.
        driver.autosaveNow();
        QCOMPARE(autosaved.size(), 3);
    }

    // Long before the interval is over, what the translator finished is in the recovery file.
    void aFinishedEntryIsWrittenAMomentLater()
    {
        RecoveryFixture f;
        // With a full minute between timed writes, the second write below can only come from the
        // finished entries.
        QCOMPARE(*f.defaults.value(qm::settings::autosaveInterval), 60.0);
        {
            AutosaveDriver driver(f.defaults, f.store);
            driver.addDocument(f.document.get(), {});
            QSignalSpy autosaved(&driver, &AutosaveDriver::autosaved);
            // This first write takes care of the fixture's own edit, so the next one is due to the
            // entries alone.
            driver.autosaveNow();
            QCOMPARE(autosaved.size(), 1);
            LocEntry *quit = f.document->files().front()->allEntries().at(1);
            f.document->typeTranslation(quit, u"Quitter"_s);
            f.document->setEntriesDone({quit}, true);
            f.document->setEntriesDone(f.document->files().front()->allEntries(), true);
            // No event loop has run since the changes, so the count is still 1: finishing an entry
            // starts a delay and does not write at once.
            QCOMPARE(autosaved.size(), 1);
            QTRY_COMPARE_WITH_TIMEOUT(autosaved.size(), 2, 4 * AutosaveDriver::finishedEntriesDelayMilliseconds);
            // A run of finished entries is one write.
            QTest::qWait(AutosaveDriver::finishedEntriesDelayMilliseconds * 3 / 2);
            QCOMPARE(autosaved.size(), 2);
        }
        const QList<RecoveryRecord> found = f.store.recoverableFiles();
        QCOMPARE(found.size(), 1);
        std::unique_ptr<MyDocument> restored = f.freshDocument();
        QVERIFY(RecoveryStore::restore(found.at(0), *restored));
        const LocEntry *quit = restored->files().front()->allEntries().at(1);
        QCOMPARE(wordText(quit->localizedWord()), u"Quitter"_s);
        // The recovery file carries the done marks as well as the words, for both entries.
        QVERIFY(quit->isDone());
        QVERIFY(restored->files().front()->allEntries().at(0)->isDone());
    }

    void recoveredAfterItsDriverIsGone()
    {
        RecoveryFixture f;
        f.defaults.setValue(qm::settings::autosaveInterval, 0.05);
        const QString project = f.path(u"Job.qmproj"_s);
        {
            // When this block ends the driver goes and releases its slot, but leaves the file,
            // just as after a crash.
            AutosaveDriver driver(f.defaults, f.store);
            driver.addDocument(f.document.get(), [&] { return project; });
            QSignalSpy autosaved(&driver, &AutosaveDriver::autosaved);
            QTRY_COMPARE(autosaved.size(), 1);
        }
        const QList<RecoveryRecord> found = f.store.recoverableFiles();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.at(0).fileName, project);
        std::unique_ptr<MyDocument> restored = f.freshDocument();
        QVERIFY(RecoveryStore::restore(found.at(0), *restored));
        QCOMPARE(restored->title(), u"Before the crash"_s);
        QVERIFY(restored->isDocumentEdited());

        // The restored document goes on in the same file.
        AutosaveDriver again(f.defaults, f.store);
        // The adopted slot is handed to the driver along with the document, so the driver writes
        // on in the old file instead of asking the store for a new one. The count of one file at
        // the end confirms it.
        again.addDocument(
            restored.get(), [&] { return project; }, RecoveryStore::adopt(found.at(0)));
        QCOMPARE(again.slotOf(restored.get())->path(), found.at(0).path);
        restored->setTitle(u"Edited again"_s);
        QSignalSpy autosaved(&again, &AutosaveDriver::autosaved);
        QTRY_COMPARE(autosaved.size(), 1);
        QCOMPARE(QDir(f.store.folder()).entryList({u"*.qmrecovery"_s}, QDir::Files).size(), 1);
    }

    void leavesUneditedDocumentsAlone()
    {
        RecoveryFixture f;
        // The fixture leaves its document edited, so that state has to be cleared first.
        f.document->updateChangeCount(MyDocument::ChangeKind::Cleared);
        f.defaults.setValue(qm::settings::autosaveInterval, 0.05);
        AutosaveDriver driver(f.defaults, f.store);
        driver.addDocument(f.document.get(), {});
        QSignalSpy autosaved(&driver, &AutosaveDriver::autosaved);
        driver.autosaveNow();
        QCOMPARE(autosaved.size(), 0);
        // A slot is made only when there is something to write, so not even a lock file appears in
        // the folder.
        QVERIFY(!driver.slotOf(f.document.get()));
        QVERIFY(QDir(f.store.folder()).isEmpty());
    }

    void saveRemovesTheRecoveryFile()
    {
        RecoveryFixture f;
        AutosaveDriver driver(f.defaults, f.store);
        driver.addDocument(f.document.get(), {});
        driver.autosaveNow();
        // The driver owns the slot and keeps it through the save, so this pointer can be used
        // again below.
        const RecoverySlot *slot = driver.slotOf(f.document.get());
        QVERIFY(slot->hasFile());
        // The driver is not told of the save by the test. It notices by itself and removes the
        // file, which is out of date once the project is written.
        QVERIFY(f.document->writeToFile(f.path(u"Job.qmproj"_s)));
        QVERIFY(!slot->hasFile());
        // Edited again: written again.
        f.document->update();
        driver.autosaveNow();
        QVERIFY(slot->hasFile());
    }

    void discardRemovesTheRecoveryFile()
    {
        RecoveryFixture f;
        AutosaveDriver driver(f.defaults, f.store);
        driver.addDocument(f.document.get(), {});
        driver.autosaveNow();
        // The path is copied now because discarding also drops the slot it comes from.
        const QString path = driver.slotOf(f.document.get())->path();
        QVERIFY(QFileInfo::exists(path));
        driver.discardRecovery(f.document.get());
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!driver.slotOf(f.document.get()));
        // The document was never saved, yet a discarded recovery must not come back at the next
        // write.
        driver.autosaveNow();
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(f.store.recoverableFiles().isEmpty());
    }

    void aClosedDocumentLeavesItsFileForTheNextStart()
    {
        RecoveryFixture f;
        AutosaveDriver driver(f.defaults, f.store);
        driver.addDocument(f.document.get(), {});
        driver.autosaveNow();
        // The driver holds only a plain pointer to the document, so it has to notice the deletion,
        // release the lock and leave the file. The store then offers it although the driver is
        // still alive.
        f.document.reset();
        QCOMPARE(f.store.recoverableFiles().size(), 1);
        // This must pass over the deleted document without touching the old pointer.
        driver.autosaveNow();
    }
};

QM_TEST(RecoveryStoreTest)
QM_TEST(AutosaveDriverTest)
#include "tst_recoverystore.moc"
