/*
 * Drives the save flow of a document through its questions, with a scripted user giving the
 * answers. Each test prepares a document with unsaved changes, scripts an answer per question,
 * calls one action of the flow, then checks four things: the return value, the requests on record,
 * the file on disk and the document's edited state. Answers have to be scripted before the action,
 * since the flow asks and continues within the same call. Data-driven tests put each button of a
 * question in a row of its own.
 */
#include "document/saveflow.h"
#include "tests/document/flowtesting.h"
#include "tests/smalldisk.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;
using namespace flowtesting;

namespace {

// A document titled "Mine" with unsaved changes; `saveFirst` saves it as Job.qmproj before the change.
struct SaveFixture : Fixture {
    // The steps are ordered so that the disk and the document differ at the end: the title "Saved"
    // is what gets written, and "Mine" is set after that. A test can therefore tell from the title
    // in a project file whether a later save reached it.
    explicit SaveFixture(bool saveFirst = false)
        : project(path(u"Job.qmproj"_s))
    {
        document->setTitle(u"Saved"_s);
        if (saveFirst)
            written = bool(document->writeToFile(project));
        // The flow gets a path only when the file was written. With an empty path the document
        // counts as untitled, and its first save has to ask for a location.
        flow = std::make_unique<SaveFlow>(*document, saveFirst ? project : QString(), ui);
        document->setTitle(u"Mine"_s);
        document->update();
    }

    // Filled in even when nothing was written there, so a path here does not mean that the file
    // exists.
    QString project;
    // Kept for the test to check, because a failing QVERIFY in the constructor would only leave
    // the constructor and the test would run on.
    bool written = false;
    // Declared in the derived struct, so it is destroyed before the document and the scripted user
    // of the base, which it was built with.
    std::unique_ptr<SaveFlow> flow;
};

} // namespace

// Save, Save As, Revert and the question before closing, asked of a scripted user.
class SaveFlowTest : public QObject {
    Q_OBJECT
private slots:
    void saveAsAsksWhereAndRemembersThePath_data()
    {
        QTest::addColumn<bool>("saveFirst");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("expectedName");
        // The first two rows must end at the same name: "Out/Project" gains the extension, while
        // "Out/Project.qmproj" must not gain a second one.
        QTest::newRow("untitled, the extension added") << false << u"Out/Project"_s << u"Project.qmproj"_s;
        QTest::newRow("untitled, the extension given") << false << u"Out/Project.qmproj"_s << u"Project.qmproj"_s;
        QTest::newRow("saved before, under another name") << true << u"Out/Copy.qmproj"_s << u"Copy.qmproj"_s;
    }
    void saveAsAsksWhereAndRemembersThePath()
    {
        QFETCH(bool, saveFirst);
        QFETCH(QString, chosen);
        QFETCH(QString, expectedName);
        SaveFixture f(saveFirst);
        QCOMPARE(f.written, saveFirst);
        f.flow->setUntitledName(u"Untitled 2"_s);
        QVERIFY(!makeFolder(f.path(u"Out"_s)).isEmpty());
        // The spies start after setUntitledName, so the single signal expected of each below can
        // only come from the save.
        QSignalSpy names(f.flow.get(), &SaveFlow::displayNameChanged);
        QSignalSpy saved(f.flow.get(), &SaveFlow::savedAs);
        f.ui.answer(Question::ChooseSaveLocation, f.path(chosen));
        // Without a known path, save() has to take the same way as saveAs(), so both calls are
        // held to the same expectations.
        QVERIFY(saveFirst ? f.flow->saveAs() : f.flow->save());

        const QList<SavePanelRequest> panels = f.ui.savePanels();
        QCOMPARE(panels.size(), 1);
        QCOMPARE(panels[0].title, u"Save As"_s);
        QCOMPARE(panels[0].fileTypeName, u"Quillmere Project"_s);
        QCOMPARE(panels[0].extension, u"qmproj"_s);
        // A saved document suggests its present file. An untitled one suggests its untitled name
        // in the home folder, with the extension already added.
        QCOMPARE(panels[0].suggestedPath,
                 saveFirst ? f.project : QDir(QDir::homePath()).filePath(u"Untitled 2.qmproj"_s));
        const QString written = f.path(u"Out/"_s + expectedName);
        QCOMPARE(f.flow->filePath(), written);
        QCOMPARE(f.flow->displayName(), expectedName);
        QCOMPARE(titleInProject(f.defaults, written), u"Mine"_s);
        QVERIFY(!f.document->isDocumentEdited());
        QCOMPARE(names.size(), 1);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved[0][0].toString(), written);
        QVERIFY(f.ui.alerts().isEmpty());
        // Saving under another name leaves the first project as it was, still with the title from
        // before the change.
        if (saveFirst)
            QCOMPARE(titleInProject(f.defaults, f.project), u"Saved"_s);
    }

    void cancellingTheSavePanelWritesNothing()
    {
        SaveFixture f;
        QSignalSpy saved(f.flow.get(), &SaveFlow::savedAs);
        f.ui.cancel(Question::ChooseSaveLocation);
        QVERIFY(!f.flow->save());
        // A scripted cancel counts as an answer. This check tells it apart from a panel the script
        // knew nothing about, which would be listed here.
        QVERIFY(f.ui.unanswered().isEmpty());
        QCOMPARE(f.ui.savePanels().size(), 1);
        QVERIFY(f.flow->filePath().isEmpty());
        QCOMPARE(f.flow->displayName(), u"Untitled"_s);
        QVERIFY(f.document->isDocumentEdited());
        QCOMPARE(saved.size(), 0);
        QVERIFY(QDir(f.dir.path()).entryList({u"*.qmproj"_s}, QDir::Files).isEmpty());
    }

    void saveWritesTheKnownFileWithoutAQuestion()
    {
        SaveFixture f(true);
        QVERIFY(f.written);
        QCOMPARE(f.flow->displayName(), u"Job.qmproj"_s);
        QVERIFY(f.flow->save());
        // The list of requests holds panels as well as alerts, so an empty one rules out both
        // kinds of question.
        QVERIFY(f.ui.requests().isEmpty());
        QCOMPARE(titleInProject(f.defaults, f.project), u"Mine"_s);
        QVERIFY(!f.document->isDocumentEdited());
    }

    // Another program rewrote the project file after it was saved.
    void aFileChangedOnDiskIsNotOverwrittenUnasked_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saves");
        QTest::addColumn<QString>("expectedPath");
        QTest::addColumn<QString>("titleLeftInProject");
        // Each row is one button: the default one leads to the save panel and a new path, the
        // other one writes over the foreign version, and the alternate one gives up. Just the
        // overwrite may replace the title that the second program left in Job.qmproj.
        QTest::newRow("save as") << int(AlertRequest::DefaultReturn) << true << u"Other.qmproj"_s << u"Another program's"_s;
        QTest::newRow("overwrite") << int(AlertRequest::OtherReturn) << true << u"Job.qmproj"_s << u"Mine"_s;
        QTest::newRow("cancel") << int(AlertRequest::AlternateReturn) << false << u"Job.qmproj"_s << u"Another program's"_s;
    }
    void aFileChangedOnDiskIsNotOverwrittenUnasked()
    {
        QFETCH(int, answer);
        QFETCH(bool, saves);
        QFETCH(QString, expectedPath);
        QFETCH(QString, titleLeftInProject);
        SaveFixture f(true);
        // A second document writes to the same path without the flow's knowledge, which is how the
        // file comes to differ from what the flow last wrote.
        MyDocument other(f.defaults);
        other.setTitle(u"Another program's"_s);
        QVERIFY(other.writeToFile(f.project));
        f.ui.answer(Question::ConfirmOverwriteChangedProject, answer);
        // Scripted for all three rows, though only "save as" may use it. The count of save panels
        // below shows that the other two never ask for a location.
        f.ui.answer(Question::ChooseSaveLocation, f.path(u"Other.qmproj"_s));
        QCOMPARE(f.flow->save(), saves);

        const QList<AlertRequest> alerts = f.ui.alerts(Question::ConfirmOverwriteChangedProject);
        QCOMPARE(f.ui.alerts().size(), 1);
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts[0].title, u"The file has been changed by another application"_s);
        QCOMPARE(f.ui.savePanels().size(), answer == AlertRequest::DefaultReturn ? 1 : 0);
        QCOMPARE(f.flow->filePath(), f.path(expectedPath));
        QCOMPARE(titleInProject(f.defaults, f.project), titleLeftInProject);
        QCOMPARE(f.document->isDocumentEdited(), !saves);
        if (answer == AlertRequest::DefaultReturn)
            QCOMPARE(titleInProject(f.defaults, f.path(u"Other.qmproj"_s)), u"Mine"_s);
    }

    // A full disk under the save of a saved project: the user is told why, the project file keeps its
    // bytes and the document stays edited.
    void aFullDiskIsReportedAndKeepsTheProject()
    {
        qmtest::SmallDisk disk;
        QVERIFY(disk.isValid());
        SaveFixture f;
        const QString project = disk.filePath(u"Job.qmproj"_s);
        f.ui.answer(Question::ChooseSaveLocation, project);
        // The first save has to succeed while there is still room, so that the project has bytes
        // to compare with and the flow knows its path. The second save then opens no panel.
        QVERIFY(f.flow->save());
        const QByteArray saved = qmtest::bytesAt(project);
        QVERIFY(!saved.isEmpty());
        f.document->setTitle(u"Changed"_s);
        f.document->update();

        QVERIFY(disk.fill());
        disk.applyToThisProcess();
        // The result is kept and checked only after the disk has been emptied, because a failing
        // QVERIFY returns at once and would skip that call.
        const bool written = f.flow->save();
        disk.empty();

        QVERIFY(!written);
        const QList<AlertRequest> alerts = f.ui.alerts(Question::ReportSaveFailed);
        QCOMPARE(alerts.size(), 1);
        // The wording of the system's error is compared only when the small disk is really
        // mounted; otherwise one alert is all that is required.
        if (disk.isMounted())
            QVERIFY2(alerts[0].message.contains(u"No space left on device"_s), qPrintable(alerts[0].message));
        QVERIFY(f.document->isDocumentEdited());
        QCOMPARE(qmtest::bytesAt(project), saved);
        QCOMPARE(f.flow->filePath(), project);
    }

    void aFailedWriteIsReportedAndChangesNothing()
    {
        SaveFixture f;
        // A file where the folder should be: nothing can be written under it.
        QVERIFY(!makeFile(f.path(u"Blocked"_s), "not a folder").isEmpty());
        f.ui.answer(Question::ChooseSaveLocation, f.path(u"Blocked/Job.qmproj"_s));
        QVERIFY(!f.flow->save());
        const QList<AlertRequest> alerts = f.ui.alerts(Question::ReportSaveFailed);
        QCOMPARE(f.ui.alerts().size(), 1);
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts[0].title, u"The document could not be saved."_s);
        QVERIFY(!alerts[0].message.isEmpty());
        QCOMPARE(alerts[0].defaultButton, u"OK"_s);
        QVERIFY(alerts[0].alternateButton.isEmpty());
        // A chosen path is taken over only once the write has succeeded. After a failure the
        // document is still untitled and still edited.
        QVERIFY(f.flow->filePath().isEmpty());
        QVERIFY(f.document->isDocumentEdited());
        QCOMPARE(qmtest::bytesAt(f.path(u"Blocked"_s)), QByteArray("not a folder"));
    }

    void revertAsksThenReadsTheSavedVersion_data()
    {
        QTest::addColumn<bool>("saveFirst");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("title");
        QTest::newRow("confirmed") << true << int(AlertRequest::DefaultReturn) << 1 << u"Saved"_s;
        QTest::newRow("cancelled") << true << int(AlertRequest::AlternateReturn) << 1 << u"Mine"_s;
        // Without a saved version there is nothing to go back to, so no question comes up and the
        // scripted "Revert" stays unused.
        QTest::newRow("never saved") << false << int(AlertRequest::DefaultReturn) << 0 << u"Mine"_s;
    }
    void revertAsksThenReadsTheSavedVersion()
    {
        QFETCH(bool, saveFirst);
        QFETCH(int, answer);
        QFETCH(int, questions);
        QFETCH(QString, title);
        SaveFixture f(saveFirst);
        // A second change besides the title: a revert has to bring the language back from 3 to 2
        // as well, and a cancelled one has to leave it at 3.
        f.document->setLocLangTo(3);
        QSignalSpy reverted(f.flow.get(), &SaveFlow::reverted);
        f.ui.answer(Question::ConfirmRevert, answer);
        const bool reverts = saveFirst && answer == AlertRequest::DefaultReturn;
        QCOMPARE(f.flow->revertDocumentToSaved(), reverts);

        QCOMPARE(f.ui.alerts().size(), questions);
        const QList<AlertRequest> alerts = f.ui.alerts(Question::ConfirmRevert);
        QCOMPARE(alerts.size(), questions);
        if (questions > 0) {
            QCOMPARE(alerts[0].title, u"Do you want to revert to the most recently saved version of the document?"_s);
            QCOMPARE(alerts[0].message, u"Your current changes will be lost."_s);
            QCOMPARE(alerts[0].defaultButton, u"Revert"_s);
            QCOMPARE(alerts[0].alternateButton, u"Cancel"_s);
        }
        QCOMPARE(f.document->title(), title);
        QCOMPARE(f.document->locLangTo(), reverts ? std::optional<qint64>(2) : std::optional<qint64>(3));
        QCOMPARE(f.document->isDocumentEdited(), !reverts);
        QCOMPARE(reverted.size(), reverts ? 1 : 0);
    }

    // What the reverted document holds is what a later save compares with: no question then.
    void revertTakesAnotherProgramsVersionAsTheSavedOne()
    {
        SaveFixture f(true);
        MyDocument other(f.defaults);
        other.setTitle(u"Another program's"_s);
        QVERIFY(other.writeToFile(f.project));
        f.ui.answer(Question::ConfirmRevert, AlertRequest::DefaultReturn);
        QVERIFY(f.flow->revertDocumentToSaved());
        QCOMPARE(f.document->title(), u"Another program's"_s);
        // The revert's own question is dropped here, so that the check after the save sees only
        // what the save asks.
        f.ui.clearRequests();
        f.document->setTitle(u"Mine after all"_s);
        f.document->update();
        QVERIFY(f.flow->save());
        QVERIFY(f.ui.requests().isEmpty());
        QCOMPARE(titleInProject(f.defaults, f.project), u"Mine after all"_s);
    }

    void closingAsksAboutUnsavedChanges_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("panelAnswered");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("writes");
        QTest::addColumn<bool>("discards");
        // The scripted answer is Cancel, which would keep the document open. Closing all the same
        // shows that a document without changes is not asked about.
        QTest::newRow("nothing to save") << false << int(AlertRequest::AlternateReturn) << false << true << false << false;
        QTest::newRow("save") << true << int(AlertRequest::DefaultReturn) << true << true << true << false;
        // Choosing Save and then cancelling the panel cancels the closing too. The changes are
        // neither written nor reported as discarded, so nothing is lost.
        QTest::newRow("save, then cancel the panel") << true << int(AlertRequest::DefaultReturn) << false << false << false << false;
        QTest::newRow("don't save") << true << int(AlertRequest::OtherReturn) << true << true << false << true;
        QTest::newRow("cancel") << true << int(AlertRequest::AlternateReturn) << true << false << false << false;
    }
    void closingAsksAboutUnsavedChanges()
    {
        QFETCH(bool, edited);
        QFETCH(int, answer);
        QFETCH(bool, panelAnswered);
        QFETCH(bool, closes);
        QFETCH(bool, writes);
        QFETCH(bool, discards);
        SaveFixture f;
        // The fixture leaves the document edited, so the clean case clears the change count rather
        // than saving, which would create a file.
        if (!edited)
            f.document->updateChangeCount(MyDocument::ChangeKind::Cleared);
        QSignalSpy discarded(f.flow.get(), &SaveFlow::changesDiscarded);
        f.ui.answer(Question::ConfirmSaveChanges, answer);
        const QString chosen = f.path(u"Closing.qmproj"_s);
        if (panelAnswered)
            f.ui.answer(Question::ChooseSaveLocation, chosen);
        else
            f.ui.cancel(Question::ChooseSaveLocation);
        QCOMPARE(f.flow->shouldClose(), closes);

        QVERIFY(f.ui.unanswered().isEmpty());
        QCOMPARE(f.ui.alerts().size(), edited ? 1 : 0);
        const QList<AlertRequest> alerts = f.ui.alerts(Question::ConfirmSaveChanges);
        QCOMPARE(alerts.size(), edited ? 1 : 0);
        if (edited) {
            QCOMPARE(alerts[0].title, u"Do you want to save the changes made to the document “Untitled”?"_s);
            QCOMPARE(alerts[0].message, u"Your changes will be lost if you don’t save them."_s);
            QCOMPARE(alerts[0].defaultButton, u"Save"_s);
            QCOMPARE(alerts[0].alternateButton, u"Cancel"_s);
            QCOMPARE(alerts[0].otherButton, u"Don’t Save"_s);
        }
        QCOMPARE(QFileInfo::exists(chosen), writes);
        QCOMPARE(discarded.size(), discards ? 1 : 0);
        // The signal carries the document whose changes were given up, so a receiver can tell
        // which one it was.
        if (discards)
            QCOMPARE(discarded[0][0].value<MyDocument *>(), f.document.get());
    }
};

QM_TEST(SaveFlowTest)
#include "tst_saveflow.moc"
