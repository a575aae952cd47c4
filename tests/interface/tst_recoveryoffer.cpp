/*
 * Checks that unsaved edits are kept in recovery files and offered back at the next start. The
 * first class works inside the test process: a slot of the store writes a recovery file and lets
 * it go, answers are queued in the desktop's dialogs, and offerRecoveredDocuments() turns file and
 * answer into windows. The second class runs the built program as a separate process, kills it and
 * looks at the recovery folder from outside, so test and program share only files under one
 * temporary folder. The project file is compared along the way, because autosave must leave it
 * alone until a real save.
 */
#include "document/autosavedriver.h"
#include "document/mydocument.h"
#include "document/recoverystore.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "interface/recoveryoffer.h"
#include "platform/files.h"
#include "tests/document/flowtesting.h"
#include "tests/interface/desktoptesting.h"

#include <QMainWindow>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;
using desktoptest::Desktop;
using flowtesting::titleInProject;

namespace {

// The bytes of a project holding nothing but a title. They serve both as the project on disk and
// as the content of a recovery file, so the title alone tells which of the two a document was read
// from.
QByteArray projectWithTitle(UserDefaults &defaults, const QString &title)
{
    MyDocument document(defaults);
    document.setTitle(title);
    return document.dataRepresentationOfType(MyDocument::projectFileExtension());
}

// An edit of the user's in the window: the title field's text, and the document marked edited.
void editTitle(DocumentWindow &window, const QString &title)
{
    window.document().setTitle(title);
    window.document().updateChangeCount(MyDocument::ChangeKind::Done);
}

} // namespace

// The desktop's documents followed by autosave, and the offer at start of what an earlier run left.
class RecoveryOfferTest : public QObject {
    Q_OBJECT
private:
    // Declared in the reverse of the order in which cleanup() resets them, so plain destruction
    // would go the same way: desktop, driver, store, folder. Keep both orders in step when adding
    // a member.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<RecoveryStore> m_store;
    std::unique_ptr<AutosaveDriver> m_autosave;
    std::unique_ptr<Desktop> m_desktop;
    QString m_project;

    // What a run that ended without saving leaves: a recovery file nobody holds.
    bool leaveRecoveryFile(const QString &title, const QString &fileName)
    {
        // The slot lives only as long as this call. While it exists the file counts as held; once
        // it is destroyed the file stays behind and recoverableFiles() lists it. An empty fileName
        // stands for a document that was never saved.
        std::unique_ptr<RecoverySlot> slot = m_store->newSlot();
        return slot && slot->write(projectWithTitle(m_desktop->defaults, title), fileName, title).ok();
    }

private slots:
    // Builds a fresh desktop, store and driver for each test. The driver is made from the
    // desktop's defaults and the store, so both have to exist before it.
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        m_desktop = std::make_unique<Desktop>(m_folder->filePath(u"settings.ini"_s));
        // Written when the test says, not by the clock.
        m_desktop->defaults.setValue(qm::settings::autosaveInterval, 0);
        m_store = std::make_unique<RecoveryStore>(m_folder->filePath(u"Recovery"_s));
        m_autosave = std::make_unique<AutosaveDriver>(m_desktop->defaults, *m_store);
        // Set before a test opens its first document, so that the documents opened later are
        // followed by this driver.
        m_desktop->documents->setAutosaveDriver(m_autosave.get());
        m_project = m_folder->filePath(u"Project.qmproj"_s);
        // The title "On disk" is used by no edit and no recovery file here, so finding it in the
        // project proves that nothing has written over it.
        QVERIFY(writeFileAtomically(m_project, projectWithTitle(m_desktop->defaults, u"On disk"_s)).ok());
    }
    void cleanup()
    {
        // The desktop goes first, because its documents were given a bare pointer to the driver;
        // the driver goes before the store it was built on, and the folder with the files goes
        // last.
        m_desktop.reset();
        m_autosave.reset();
        m_store.reset();
        m_folder.reset();
    }

    // Follows one edit through both stages: after autosave it is in the recovery file only, after
    // the save it is in the project only.
    void openedDocumentsAreAutosavedUntilSaved()
    {
        DocumentWindow *window = m_desktop->documents->openDocument(m_project);
        QVERIFY(window);
        editTitle(*window, u"Edited"_s);
        m_autosave->autosaveNow();
        // The slot belongs to the driver and is only borrowed here. It is read again after the
        // save, so saving has to remove the slot's file and leave the slot itself in place.
        const RecoverySlot *slot = m_autosave->slotOf(&window->document());
        QVERIFY(slot && slot->hasFile());
        QCOMPARE(titleInProject(m_desktop->defaults, m_project), u"On disk"_s);

        QVERIFY(window->save());
        QVERIFY(!slot->hasFile());
        QCOMPARE(titleInProject(m_desktop->defaults, m_project), u"Edited"_s);
    }

    // Both answers leave the project unsaved; they differ in what happens to the window and the
    // recovery file. Not saving gives up the edit, so its copy goes too, while cancelling keeps
    // the window open with the edit still covered.
    void closingAnswersDecideTheRecoveryFile_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("recoveryFileStays");
        QTest::newRow("don't save") << int(AlertRequest::OtherReturn) << true << false;
        QTest::newRow("cancel") << int(AlertRequest::AlternateReturn) << false << true;
    }
    void closingAnswersDecideTheRecoveryFile()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, recoveryFileStays);
        DocumentWindow *window = m_desktop->documents->openDocument(m_project);
        QVERIFY(window);
        window->show();
        editTitle(*window, u"Edited"_s);
        m_autosave->autosaveNow();
        // The path is copied out before closing, since the slot need not outlive a window that
        // really closes.
        const QString recoveryPath = m_autosave->slotOf(&window->document())->path();
        QVERIFY(fileExistsAtPath(recoveryPath));

        // Queued beforehand, because close() puts the question and needs its answer before it
        // returns.
        m_desktop->dialogs.answer(Question::ConfirmSaveChanges, answer);
        QCOMPARE(window->close(), closed);
        QCOMPARE(fileExistsAtPath(recoveryPath), recoveryFileStays);
        QCOMPARE(titleInProject(m_desktop->defaults, m_project), u"On disk"_s);
    }

    // For "restore" no file is recoverable afterwards although the file still exists: the restored
    // document now holds it. "Decide later" leaves the same file unheld, so it is counted once and
    // can be offered again. Only "discard" deletes it.
    void theOfferAtStart_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("windows");
        QTest::addColumn<int>("recoverableAfter");
        QTest::addColumn<bool>("fileStays");
        QTest::newRow("restore") << int(AlertRequest::DefaultReturn) << 1 << 0 << true;
        QTest::newRow("discard") << int(AlertRequest::OtherReturn) << 0 << 0 << false;
        QTest::newRow("decide later") << int(AlertRequest::AlternateReturn) << 0 << 1 << true;
    }
    void theOfferAtStart()
    {
        QFETCH(int, answer);
        QFETCH(int, windows);
        QFETCH(int, recoverableAfter);
        QFETCH(bool, fileStays);
        QVERIFY(leaveRecoveryFile(u"Recovered"_s, m_project));
        // Read before the offer, because after "restore" or "discard" the list is empty and the
        // path could no longer be had from it. On an empty list value(0) gives a default record
        // instead of failing an assertion.
        const QString recoveryPath = m_store->recoverableFiles().value(0).path;

        m_desktop->dialogs.answer(Question::OfferRecovery, answer);
        const QList<DocumentWindow *> restored = offerRecoveredDocuments(*m_store, *m_desktop->documents, m_desktop->dialogs);
        const QList<AlertRequest> alerts = m_desktop->dialogs.alerts();
        // The count is checked before alerts[0] is read: a failing QCOMPARE leaves the test, so
        // the index cannot run past an empty list.
        QCOMPARE(alerts.size(), 1);
        // The record carries the full path of the project, but the question shows just its last
        // part.
        QCOMPARE(alerts[0].title, u"Quillmere ended before the changes to “Project.qmproj” were saved."_s);
        QCOMPARE(alerts[0].defaultButton, u"Restore"_s);
        QCOMPARE(alerts[0].alternateButton, u"Decide Later"_s);
        QCOMPARE(alerts[0].otherButton, u"Discard"_s);
        QCOMPARE(restored.size(), windows);
        // The windows returned by the offer have to be the only ones the desktop has, so an answer
        // that restores nothing must not leave an empty window behind.
        QCOMPARE(m_desktop->documents->windows().size(), windows);
        QCOMPARE(m_store->recoverableFiles().size(), recoverableAfter);
        QCOMPARE(fileExistsAtPath(recoveryPath), fileStays);
        // Restoring opens the recovered content in a window; it does not write it to the project.
        QCOMPARE(titleInProject(m_desktop->defaults, m_project), u"On disk"_s);
    }

    // A restored document has to keep its link to two files: the project, where a save goes, and
    // the recovery file, where autosave goes on writing.
    void aRestoredDocumentGoesOnWithItsFiles()
    {
        QVERIFY(leaveRecoveryFile(u"Recovered"_s, m_project));
        const QString recoveryPath = m_store->recoverableFiles().value(0).path;
        m_desktop->dialogs.answer(Question::OfferRecovery, AlertRequest::DefaultReturn);
        const QList<DocumentWindow *> restored = offerRecoveredDocuments(*m_store, *m_desktop->documents, m_desktop->dialogs);
        QCOMPARE(restored.size(), 1);
        DocumentWindow *window = restored[0];
        window->show();
        // The path comes from the recovery record, while the title below comes from the recovered
        // bytes; the project at that path still says "On disk".
        QCOMPARE(window->filePath(), m_project);
        QCOMPARE(window->document().title(), u"Recovered"_s);
        QCOMPARE(window->titleField()->text(), u"Recovered"_s);
        // The restored content differs from the project on disk, so the document must count as
        // edited, or it could be closed without a question and the edit lost.
        QVERIFY(window->document().isDocumentEdited());
        QVERIFY(window->window()->isWindowModified());
        // The command line naming the same project finds the restored window.
        QCOMPARE(m_desktop->documents->openDocument(m_project), window);
        // The same recovery file, held by this run.
        QCOMPARE(m_autosave->slotOf(&window->document())->path(), recoveryPath);

        // The save needs no file dialog, as the path was restored with the document. It brings the
        // recovered title into the project and ends the need for the recovery copy.
        QVERIFY(window->save());
        QCOMPARE(titleInProject(m_desktop->defaults, m_project), u"Recovered"_s);
        QVERIFY(!fileExistsAtPath(recoveryPath));
    }

    // With no file name in the record, the question falls back on the document's title, while the
    // restored window has no path and is named "Untitled".
    void anUntitledDocumentIsRestoredUntitled()
    {
        QVERIFY(leaveRecoveryFile(u"Never saved"_s, QString()));
        m_desktop->dialogs.answer(Question::OfferRecovery, AlertRequest::DefaultReturn);
        const QList<DocumentWindow *> restored = offerRecoveredDocuments(*m_store, *m_desktop->documents, m_desktop->dialogs);
        QCOMPARE(restored.size(), 1);
        QVERIFY(restored[0]->filePath().isEmpty());
        // The window's name and the document's title are separate things: the first depends on the
        // file, the second is content and comes back as "Never saved".
        QCOMPARE(restored[0]->displayName(), u"Untitled"_s);
        QCOMPARE(restored[0]->document().title(), u"Never saved"_s);
        QVERIFY(restored[0]->document().isDocumentEdited());
        QCOMPARE(m_desktop->dialogs.alerts().size(), 1);
        QCOMPARE(m_desktop->dialogs.alerts().first().title,
                 u"Quillmere ended before the changes to “Never saved” were saved."_s);
    }

    // A restore that fails must not cost the user the recovery file, which may be the only copy of
    // the work.
    void anUnreadableRecoveryFileIsToldAndKept()
    {
        std::unique_ptr<RecoverySlot> slot = m_store->newSlot();
        // The slot writes whatever bytes it is given, so the damage shows only when the offer
        // tries to read them as a project.
        QVERIFY(slot->write("not a project", m_project, u"Broken"_s).ok());
        // Lets go of the file; as long as the slot held it, recoverableFiles() would not list it.
        slot.reset();
        const QList<RecoveryRecord> records = m_store->recoverableFiles();
        QCOMPARE(records.size(), 1);
        // Two answers are queued for two alerts: the first accepts the offer, the second dismisses
        // the message that the restore failed.
        m_desktop->dialogs.answer(Question::OfferRecovery, AlertRequest::DefaultReturn);
        m_desktop->dialogs.answer(Question::OfferRecovery, AlertRequest::DefaultReturn);
        QVERIFY(offerRecoveredDocuments(*m_store, *m_desktop->documents, m_desktop->dialogs).isEmpty());
        QCOMPARE(m_desktop->dialogs.alerts().size(), 2);
        // The message names the project's file, not the title "Broken", since the record has a
        // file name.
        QCOMPARE(m_desktop->dialogs.alerts()[1].title, u"The unsaved document “Project.qmproj” could not be restored."_s);
        QVERIFY(fileExistsAtPath(records[0].path));
    }
};

// The desktop program itself, killed while a document is edited, and started again.
class KilledProgramTest : public QObject {
    Q_OBJECT
private:
    // One folder for the whole class, not emptied between tests. The first test ends by discarding
    // its recovery file, and the last one counts on that when it waits for exactly one file.
    QTemporaryDir m_folder;

    // Lies below the XDG_DATA_HOME set in environment(), so the test looks into the very folder
    // the program writes to. The two paths have to change together.
    QString recoveryFolder() const { return m_folder.filePath(u"data/Quillmere/Recovery"_s); }

    // Settings, data and temporary folders of this test's own.
    QProcessEnvironment environment() const
    {
        // Starts from the surroundings of the test run, so that things like library paths still
        // reach the program, and replaces only what decides where it reads, writes and draws.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"QUILLMERE_DEFAULTS"_s, m_folder.filePath(u"defaults.ini"_s));
        environment.insert(u"XDG_DATA_HOME"_s, m_folder.filePath(u"data"_s));
        environment.insert(u"XDG_CONFIG_HOME"_s, m_folder.filePath(u"config"_s));
        // A TMPDIR that does not exist is of no use to the program, so the folder is made here.
        // Calling this again does no harm, as mkpath() also succeeds on an existing folder.
        QDir().mkpath(m_folder.filePath(u"tmp"_s));
        environment.insert(u"TMPDIR"_s, m_folder.filePath(u"tmp"_s));
        return environment;
    }

    // The program offscreen, in that environment.
    bool start(QProcess &program, const QStringList &arguments)
    {
        program.setProcessEnvironment(environment());
        // What the program prints as errors shows up in the test's own output, where it helps to
        // explain a timeout.
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(qmtest::binaryPath(u"quillmere"_s), arguments);
        // True means only that the process runs, not that a document is open yet. The tests
        // therefore poll for the files it writes.
        return program.waitForStarted();
    }

    // SIGKILL: nothing of the program's own ending runs.
    static bool kill(QProcess &program)
    {
        program.kill();
        // CrashExit tells a process ended by the signal from one that had finished by itself,
        // which would make the test meaningless.
        return program.waitForFinished() && program.exitStatus() == QProcess::CrashExit;
    }

    // A new store on each call, so the folder is read afresh. Files held by a running program are
    // left out, whereas recoveryFileCount() counts held and unheld ones alike and can be used
    // while the program runs.
    QList<RecoveryRecord> recoverable() const { return RecoveryStore(recoveryFolder()).recoverableFiles(); }
    qsizetype recoveryFileCount() const
    {
        return QDir(recoveryFolder()).entryList({u"*."_s + RecoveryStore::recoveryExtension()}, QDir::Files).size();
    }

private slots:
    // Three runs in a row: the first is killed with an edit unsaved, the second restores it and is
    // killed as well, the third discards it. The project's bytes must be the same after each of
    // them.
    void theEditSurvivesAKill()
    {
        UserDefaults defaults(m_folder.filePath(u"defaults.ini"_s));
        // A short interval, so that the autosave clock itself writes the copy soon after the
        // start.
        defaults.setValue(qm::settings::autosaveInterval, 0.2);
        // The program reads the same settings file, so the interval has to be on disk before it
        // starts.
        QVERIFY(defaults.synchronize().ok());
        const QString project = m_folder.filePath(u"Project.qmproj"_s);
        QVERIFY(writeFileAtomically(project, projectWithTitle(defaults, u"Before"_s)).ok());
        const QByteArray onDisk = *readFile(project);

        QProcess first;
        QVERIFY(start(first, {u"--set-title"_s, u"After the kill"_s, project}));
        // The appearance of the file is the sign that the edit has been written; killing earlier
        // would leave nothing to recover.
        QTRY_COMPARE_WITH_TIMEOUT(recoveryFileCount(), 1, 60000);
        QVERIFY(kill(first));

        const QList<RecoveryRecord> left = recoverable();
        QCOMPARE(left.size(), 1);
        QCOMPARE(left[0].fileName, project);
        QCOMPARE(left[0].title, u"After the kill"_s);
        QCOMPARE(*readFile(project), onDisk);

        // Restored, the document is followed with the same file: held by the running program, and
        // written again from the restored content.
        const QDateTime modifiedAtKill = QFileInfo(left[0].path).lastModified();
        QProcess second;
        QVERIFY(start(second, {u"--recovery"_s, u"restore"_s, project}));
        // A new QFileInfo is made on each poll, because one object may keep the time it read
        // first. Only a later time proves that the second run has written the file, and not merely
        // found it.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(left[0].path).lastModified() > modifiedAtKill, 60000);
        // The file is there but held by the second run, so another start at this moment would not
        // be offered it.
        QVERIFY(recoverable().isEmpty());
        QVERIFY(kill(second));
        const QList<RecoveryRecord> rewritten = recoverable();
        QCOMPARE(rewritten.size(), 1);
        // The same path as before: the second run went on with the old file and did not add
        // another beside it.
        QCOMPARE(rewritten[0].path, left[0].path);
        QCOMPARE(rewritten[0].title, u"After the kill"_s);
        QCOMPARE(rewritten[0].fileName, project);
        QCOMPARE(*readFile(project), onDisk);

        QProcess third;
        QVERIFY(start(third, {u"--recovery"_s, u"discard"_s, project}));
        QTRY_COMPARE_WITH_TIMEOUT(recoveryFileCount(), 0, 60000);
        QVERIFY(kill(third));
        QCOMPARE(*readFile(project), onDisk);
    }

    // What killed runs left where every run writes goes when the program starts; the user's files stay.
    void leftoversOfKilledRunsGoAtStart()
    {
        // A short process supplies an id that really was in use and no longer is, which is what
        // the names of leftovers carry.
        QProcess ended;
        ended.start(u"true"_s, {});
        QVERIFY(ended.waitForStarted());
        // Taken before waitForFinished(), since QProcess reports 0 once the process has ended.
        // With id 4321 the prefix is ".qmtmp-4321-".
        const QString endedPrefix = u".qmtmp-%1-"_s.arg(ended.processId());
        QVERIFY(ended.waitForFinished());
        // Three leftovers are plain files; the one in the temporary folder is a directory with a
        // file inside, so the removal has to work on whole folders too.
        const QStringList leftovers = {u"data/Quillmere/"_s + endedPrefix + u"1a2b"_s,
                                       u"data/Quillmere/Backups/"_s + endedPrefix + u"3c4d"_s,
                                       u"data/Quillmere/Recovery/"_s + endedPrefix + u"5e6f"_s,
                                       u"tmp/"_s + endedPrefix + u"7g8h/1.strings"_s};
        // The second name is the prefix without its leading dot, "qmtmp-4321-9i0j" for id 4321. It
        // shows that a name merely resembling a leftover is kept.
        const QStringList kept = {u"data/Quillmere/English-French.strings"_s, u"tmp/"_s + endedPrefix.mid(1) + u"9i0j"_s};
        for (const QString &relative : leftovers + kept) {
            QVERIFY(QDir().mkpath(QFileInfo(m_folder.filePath(relative)).path()));
            QVERIFY(writeFileAtomically(m_folder.filePath(relative), "\"a\" = \"b\";\n").ok());
        }

        QProcess program;
        QVERIFY(start(program, {}));
        for (const QString &relative : leftovers)
            QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(m_folder.filePath(relative)), 60000);
        // The loop above saw the file inside go; the folder that held it has to be gone as well.
        QVERIFY(!QFileInfo::exists(m_folder.filePath(u"tmp/"_s + endedPrefix + u"7g8h"_s)));
        QVERIFY(kill(program));
        for (const QString &relative : kept)
            QCOMPARE(*readFile(m_folder.filePath(relative)), QByteArray("\"a\" = \"b\";\n"));
    }

    // A translator marks an entry done and the program is killed before any autosave interval
    // came round: the recovery copy written a moment after the mark holds it, and the offer at the
    // next start brings it back.
    void aFinishedEntrySurvivesAKill()
    {
        UserDefaults defaults(m_folder.filePath(u"defaults.ini"_s));
        // Far longer than the test runs, so a recovery file that appears cannot come from the
        // interval and must come from the mark.
        defaults.setValue(qm::settings::autosaveInterval, 3600.0);
        QVERIFY(defaults.synchronize().ok());
        const QString bundle = m_folder.filePath(u"Sample.app"_s);
        QVERIFY(desktoptest::copyFolder(desktoptest::exampleBundle(), bundle));
        const QString project = m_folder.filePath(u"Finished.qmproj"_s);
        const QString strings = bundle + u"/Contents/Resources/English.lproj/Localizable.strings"_s;
        // The command line tool first makes an English to French project and then adds the strings
        // file to it. The order matters, as the second command works on the project the first one
        // wrote.
        for (const QStringList &arguments :
             {QStringList{u"project"_s, u"new"_s, project, u"--title"_s, u"Finished"_s, u"--base"_s, u"English"_s,
                          u"--target"_s, u"French"_s},
              QStringList{u"project"_s, u"add"_s, project, strings}}) {
            QProcess cli;
            cli.setProcessEnvironment(environment());
            cli.start(qmtest::binaryPath(u"quillmere-cli"_s), arguments);
            QVERIFY(cli.waitForFinished(60000));
            QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
        }
        // Read after both commands, so that it holds the finished project and later differences
        // could only come from the desktop program.
        const QByteArray onDisk = *readFile(project);

        QProcess program;
        QVERIFY(start(program, {u"--mark-done"_s, u"Cancel"_s, project}));
        QTRY_COMPARE_WITH_TIMEOUT(recoveryFileCount(), 1, 60000);
        QVERIFY(kill(program));
        QCOMPARE(*readFile(project), onDisk);

        // The next start is played inside the test process, on the settings and recovery folder of
        // the killed program, so that the restored entries can be looked at directly.
        desktoptest::Desktop desktop(m_folder.filePath(u"defaults.ini"_s));
        RecoveryStore store(recoveryFolder());
        QCOMPARE(store.recoverableFiles().size(), 1);
        desktop.dialogs.answer(Question::OfferRecovery, AlertRequest::DefaultReturn);
        const QList<DocumentWindow *> restored = offerRecoveredDocuments(store, *desktop.documents, desktop.dialogs);
        QCOMPARE(restored.size(), 1);
        QCOMPARE(restored[0]->filePath(), project);
        const MyDocument &document = restored[0]->document();
        QCOMPARE(document.files().size(), size_t(1));
        qsizetype done = 0;
        // The loop compares the done state of each entry with its key, and the count afterwards
        // makes sure that "Cancel" was there at all: without it, a file with no done entry would
        // pass.
        for (const LocEntry *entry : document.files().front()->allEntries()) {
            QCOMPARE(entry->isDone(), entry->lookUpKey() == u"Cancel");
            done += entry->isDone() ? 1 : 0;
        }
        QCOMPARE(done, 1);
        QVERIFY(document.isDocumentEdited());
    }
};

// Both classes are declared in a source file, not a header, so the code moc generates for them has
// to be included at the end.
QM_TEST(RecoveryOfferTest)
QM_TEST(KilledProgramTest)
#include "tst_recoveryoffer.moc"
