/*
 * Checks that saving over a project file asks first when the file no longer holds what the guard
 * last saw there. The fixture saves through the guard, which then knows the path and the state of
 * the file, and edits the document afterwards, so a test starts with a known file and an unsaved
 * change. The tests alter the file without telling the guard, set the answer the user interface
 * will give, and save again. They then compare the outcome, the bytes on disk, the edited state
 * and what the guard remembers.
 */
#include "document/projectfileguard.h"
#include "tests/document/flowtesting.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;
using namespace flowtesting;

namespace {

// A document saved as Job.qmproj through the guard, then edited.
struct GuardFixture : Fixture {
    GuardFixture()
        : project(path(u"Job.qmproj"_s))
    {
        document->setTitle(u"Saved"_s);
        // The outcome is kept for the tests to check, because a failing QVERIFY in here would only
        // leave the constructor and the test would run on.
        saved = guard.saveDocument(*document, project, ui).toOptional() == ProjectFileGuard::SaveOutcome::Saved;
        // From here the file says Saved and the document says Edited, so a test can tell which
        // side survived.
        document->setTitle(u"Edited"_s);
        document->update();
    }

    QString project;
    ProjectFileGuard guard;
    bool saved = false;
};

} // namespace

// Saving over a project file that another program changed asks first.
class ProjectFileGuardTest : public QObject {
    Q_OBJECT
private slots:
    void unchangedFileIsSavedWithoutAQuestion()
    {
        GuardFixture f;
        QVERIFY(f.saved);
        QCOMPARE(f.guard.path(), f.project);
        QVERIFY(!f.guard.isChangedOnDisk());
        QCOMPARE(f.guard.saveDocument(*f.document, f.project, f.ui).toOptional(), ProjectFileGuard::SaveOutcome::Saved);
        QVERIFY(f.ui.alerts().isEmpty());
        QVERIFY(!f.document->isDocumentEdited());
    }

    void changesThatLoseNothingAreNoChange_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::newRow("rewritten with the same bytes") << false;
        QTest::newRow("removed") << true;
    }

    void changesThatLoseNothingAreNoChange()
    {
        QFETCH(bool, remove);
        GuardFixture f;
        QVERIFY(f.saved);
        const QByteArray same = qmtest::bytesAt(f.project);
        // A rewrite with equal bytes and a removed file both leave nothing of another program's to
        // lose, so the guard must not go by the mere fact that the file was touched. After the
        // removal the save creates the file again.
        QVERIFY(remove ? QFile::remove(f.project) : writeFileAtomically(f.project, same).ok());
        QVERIFY(!f.guard.isChangedOnDisk());
        QCOMPARE(f.guard.saveDocument(*f.document, f.project, f.ui).toOptional(), ProjectFileGuard::SaveOutcome::Saved);
        QVERIFY(f.ui.alerts().isEmpty());
    }

    void changedFileAsksFirst_data()
    {
        QTest::addColumn<QByteArray>("theirs");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("written");
        const QByteArray longer = "another program's much longer project file";
        const QByteArray sameSize(1, 'x'); // resized below to the saved file's size
        // OtherReturn stands for the Overwrite button, DefaultReturn for Save As… and
        // AlternateReturn for Cancel. Overwrite is the one answer after which the file is written.
        QTest::newRow("overwrite") << longer << int(AlertRequest::OtherReturn)
                                   << int(ProjectFileGuard::SaveOutcome::Saved) << true;
        QTest::newRow("save as") << longer << int(AlertRequest::DefaultReturn)
                                 << int(ProjectFileGuard::SaveOutcome::SaveAs) << false;
        QTest::newRow("cancel") << longer << int(AlertRequest::AlternateReturn)
                                << int(ProjectFileGuard::SaveOutcome::Cancelled) << false;
        // With the size unchanged, a comparison of file sizes alone would miss this change.
        QTest::newRow("same size, cancel") << sameSize << int(AlertRequest::AlternateReturn)
                                           << int(ProjectFileGuard::SaveOutcome::Cancelled) << false;
    }

    void changedFileAsksFirst()
    {
        QFETCH(QByteArray, theirs);
        QFETCH(int, answer);
        QFETCH(int, outcome);
        QFETCH(bool, written);
        GuardFixture f;
        QVERIFY(f.saved);
        // The saved file does not exist yet when the rows are built, so one byte marks the row
        // that needs its size. The longer text can't be mistaken for it.
        if (theirs.size() == 1)
            theirs = QByteArray(qmtest::bytesAt(f.project).size(), 'x');
        QVERIFY(writeFileAtomically(f.project, theirs));
        QVERIFY(f.guard.isChangedOnDisk());
        // Taken before the save, this serves both ways: as the bytes an overwrite must produce and
        // as proof that a refused save left the document alone.
        const QByteArray before = f.document->dataRepresentationOfType(MyDocument::projectFileExtension());

        // The answer has to be in place first, since the question is asked inside saveDocument.
        f.ui.answer(Question::ConfirmOverwriteChangedProject, answer);
        const Result<ProjectFileGuard::SaveOutcome> saved = f.guard.saveDocument(*f.document, f.project, f.ui);
        // Cancelling and choosing Save As are outcomes, not failures, so the result holds a value
        // in all four rows.
        QVERIFY(saved);
        QCOMPARE(int(*saved), outcome);

        const QList<AlertRequest> alerts = f.ui.alerts();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.at(0).title, u"The file has been changed by another application"_s);
        QCOMPARE(alerts.at(0).message, u"Job.qmproj has been changed by another application since it was opened or "
                                       "saved. Overwriting it loses those changes."_s);
        QCOMPARE(alerts.at(0).defaultButton, u"Save As…"_s);
        QCOMPARE(alerts.at(0).alternateButton, u"Cancel"_s);
        QCOMPARE(alerts.at(0).otherButton, u"Overwrite"_s);
        if (written) {
            QCOMPARE(qmtest::bytesAt(f.project), before);
            QVERIFY(!f.document->isDocumentEdited());
            // After overwriting, the guard takes the new bytes as the known state, so the next
            // save would not ask.
            QVERIFY(!f.guard.isChangedOnDisk());
        } else {
            // Both sides untouched: their file, and the document with its edit.
            QCOMPARE(qmtest::bytesAt(f.project), theirs);
            QVERIFY(f.document->isDocumentEdited());
            QCOMPARE(f.document->title(), u"Edited"_s);
            QCOMPARE(f.document->dataRepresentationOfType(MyDocument::projectFileExtension()), before);
            // A refused save must not make the guard accept their file, or the next save would
            // overwrite it without asking.
            QVERIFY(f.guard.isChangedOnDisk());
        }
    }

    void anUnansweredQuestionCancels()
    {
        GuardFixture f;
        QVERIFY(writeFileAtomically(f.project, "theirs"));
        // No answer was set, and the guard then takes the choice that loses nothing.
        QCOMPARE(f.guard.saveDocument(*f.document, f.project, f.ui).toOptional(),
                 ProjectFileGuard::SaveOutcome::Cancelled);
        QCOMPARE(qmtest::bytesAt(f.project), QByteArray("theirs"));
    }

    void savingUnderAnotherNameAsksNothing()
    {
        GuardFixture f;
        QVERIFY(writeFileAtomically(f.project, "theirs"));
        const QString other = f.path(u"Other.qmproj"_s);
        // The target is not the remembered file, so the change to Job.qmproj does not matter here.
        // After the save the guard follows the new name.
        QCOMPARE(f.guard.saveDocument(*f.document, other, f.ui).toOptional(), ProjectFileGuard::SaveOutcome::Saved);
        QVERIFY(f.ui.alerts().isEmpty());
        QCOMPARE(qmtest::bytesAt(f.project), QByteArray("theirs"));
        QCOMPARE(f.guard.path(), other);
        QVERIFY(!f.guard.isChangedOnDisk());
    }

    void openedFileIsRemembered()
    {
        GuardFixture f;
        QVERIFY(f.saved);
        std::unique_ptr<MyDocument> opened = std::make_unique<MyDocument>(f.defaults);
        QVERIFY(opened->readFromFile(f.project));
        ProjectFileGuard guard;
        // The opened document has no tie to this guard, so the path must be handed over by hand.
        // The state of the file at this moment becomes the known one.
        guard.remember(f.project);
        QVERIFY(!guard.isChangedOnDisk());
        QVERIFY(writeFileAtomically(f.project, "theirs"));
        QVERIFY(guard.isChangedOnDisk());
        // With no file remembered there is nothing to compare, so the answer is no although the
        // bytes still differ.
        guard.forget();
        QVERIFY(!guard.isChangedOnDisk());
    }

    void aFailedWriteIsTheFailure()
    {
        GuardFixture f;
        const QString blocked = f.path(u"blocker/Job.qmproj"_s);
        // A plain file stands where the target needs a folder, so the write can't succeed.
        QVERIFY(writeFileAtomically(f.path(u"blocker"_s), "a file, not a folder"));
        const Result<ProjectFileGuard::SaveOutcome> saved = f.guard.saveDocument(*f.document, blocked, f.ui);
        QVERIFY(!saved);
        QCOMPARE(saved.failure().kind, Failure::Kind::Unwritable);
        // The guard moves to a new path only after a successful write, so it still watches
        // Job.qmproj, and the document keeps its unsaved edit.
        QCOMPARE(f.guard.path(), f.project);
        QVERIFY(f.document->isDocumentEdited());
    }
};

QM_TEST(ProjectFileGuardTest)
#include "tst_projectfileguard.moc"
