/*
 * Checks what happens when a project file is rewritten by another program while a window has it
 * open and edited: when the overwrite question comes up, and what each answer leaves on disk and
 * in the document. init() writes a first version and prepares the bytes of a second.
 * editedWhileChangedOnDisk() opens the first, edits it and then puts the second in its place.
 * Answers are scripted before the save or revert starts, because the questions are asked while it
 * runs, and the requests are read back from the dialogs afterwards.
 */
#include "document/mydocument.h"
#include "platform/files.h"
#include "tests/interface/desktoptesting.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;
using desktoptest::Desktop;

namespace {

// Makes project bytes through a document with no window, so the result is what a save would write
// and can be compared byte for byte with the file.
QByteArray projectWithTitle(UserDefaults &defaults, const QString &title)
{
    MyDocument document(defaults);
    document.setTitle(title);
    return document.dataRepresentationOfType(MyDocument::projectFileExtension());
}

} // namespace

// A window saving over a project file that another program changed since it was opened or saved.
class ChangedOnDiskTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Desktop> m_desktop;
    QString m_project;
    // Kept whole, so that a test can tell an untouched file from one that was written again.
    QByteArray m_otherBytes;

    // The project open in a window, the user's title typed in, and another program's version on disk.
    DocumentWindow *editedWhileChangedOnDisk()
    {
        // The opening has to come before the write below: the window must have taken in the first
        // version for the second to count as a change.
        DocumentWindow *window = m_desktop->documents->openDocument(m_project);
        if (!window)
            return nullptr;
        window->show();
        window->document().setTitle(u"Mine"_s);
        // The title is set on the document directly, so the edit is counted by hand; the cancel
        // tests rely on the document being edited.
        window->document().updateChangeCount(MyDocument::ChangeKind::Done);
        // A null result makes the caller's QVERIFY fail, so no test goes on with a file that was
        // not changed.
        if (!writeFileAtomically(m_project, m_otherBytes))
            return nullptr;
        return window;
    }

private slots:
    void init()
    {
        // The folder comes first because the settings and the project lie in it, and the desktop
        // before the bytes because its settings are needed to make them.
        m_folder = std::make_unique<QTemporaryDir>();
        m_desktop = std::make_unique<Desktop>(m_folder->filePath(u"settings.ini"_s));
        m_project = m_folder->filePath(u"Project.qmproj"_s);
        QVERIFY(writeFileAtomically(m_project, projectWithTitle(m_desktop->defaults, u"Opened"_s)).ok());
        m_otherBytes = projectWithTitle(m_desktop->defaults, u"Another program's"_s);
    }
    void cleanup()
    {
        // The desktop goes while the folder holding its settings file still exists.
        m_desktop.reset();
        m_folder.reset();
    }

    void savingAsks()
    {
        DocumentWindow *window = editedWhileChangedOnDisk();
        QVERIFY(window);
        // AlternateReturn is the Cancel button, as the labels below show.
        m_desktop->dialogs.answer(Question::ConfirmOverwriteChangedProject, AlertRequest::AlternateReturn);
        window->action(u"actionSave"_s)->trigger();
        const QList<AlertRequest> alerts = m_desktop->dialogs.alerts();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts[0].title, u"The file has been changed by another application"_s);
        QVERIFY(alerts[0].message.startsWith(u"Project.qmproj has been changed"_s));
        QCOMPARE(alerts[0].defaultButton, u"Save As…"_s);
        QCOMPARE(alerts[0].alternateButton, u"Cancel"_s);
        QCOMPARE(alerts[0].otherButton, u"Overwrite"_s);
    }

    // A refused save returns false and changes nothing: file, title, edited state and path stay,
    // and no save panel opens.
    void cancelLeavesBothUntouched()
    {
        DocumentWindow *window = editedWhileChangedOnDisk();
        QVERIFY(window);
        m_desktop->dialogs.answer(Question::ConfirmOverwriteChangedProject, AlertRequest::AlternateReturn);
        QVERIFY(!window->save());
        QCOMPARE(qmtest::bytesAt(m_project), m_otherBytes);
        QCOMPARE(window->document().title(), u"Mine"_s);
        QVERIFY(window->document().isDocumentEdited());
        QCOMPARE(window->filePath(), m_project);
        QVERIFY(m_desktop->dialogs.savePanels().isEmpty());
    }

    void overwriteWritesAndAsksNoMore()
    {
        DocumentWindow *window = editedWhileChangedOnDisk();
        QVERIFY(window);
        m_desktop->dialogs.answer(Question::ConfirmOverwriteChangedProject, AlertRequest::OtherReturn);
        QVERIFY(window->save());
        QVERIFY(!window->document().isDocumentEdited());
        // Holds only if the same document gives the same bytes each time it is written out.
        QCOMPARE(qmtest::bytesAt(m_project), window->document().dataRepresentationOfType(MyDocument::projectFileExtension()));
        // What it wrote is what it remembers.
        window->document().updateChangeCount(MyDocument::ChangeKind::Done);
        // Drops the first save's alert from the record, so that the empty list below speaks of the
        // second save alone.
        m_desktop->dialogs.clearRequests();
        QVERIFY(window->save());
        QVERIFY(m_desktop->dialogs.alerts().isEmpty());
    }

    void saveAsKeepsTheOtherVersion()
    {
        DocumentWindow *window = editedWhileChangedOnDisk();
        QVERIFY(window);
        const QString mine = m_folder->filePath(u"Mine.qmproj"_s);
        // Answers are filed under their question, so this one can be given first although the
        // panel opens after the alert.
        m_desktop->dialogs.answer(Question::ChooseSaveLocation, mine);
        m_desktop->dialogs.answer(Question::ConfirmOverwriteChangedProject, AlertRequest::DefaultReturn);
        QVERIFY(window->save());
        QCOMPARE(m_desktop->dialogs.savePanels().size(), 1);
        QCOMPARE(window->filePath(), mine);
        QCOMPARE(qmtest::bytesAt(m_project), m_otherBytes);
        // Read back into a fresh document, to show that the title reached the new file and not
        // just the window.
        MyDocument saved(m_desktop->defaults);
        QVERIFY(saved.readFromFile(mine).ok());
        QCOMPARE(saved.title(), u"Mine"_s);
        QVERIFY(!window->document().isDocumentEdited());
    }

    // The question depends on the file being written to, not on the command: choosing the open
    // project's own path in the save panel brings it up as plain saving does.
    void saveAsOntoTheChangedFileAsksToo()
    {
        DocumentWindow *window = editedWhileChangedOnDisk();
        QVERIFY(window);
        m_desktop->dialogs.answer(Question::ChooseSaveLocation, m_project);
        m_desktop->dialogs.answer(Question::ConfirmOverwriteChangedProject, AlertRequest::AlternateReturn);
        QVERIFY(!window->saveAs());
        QCOMPARE(m_desktop->dialogs.alerts().size(), 1);
        QCOMPARE(qmtest::bytesAt(m_project), m_otherBytes);
        QVERIFY(window->document().isDocumentEdited());
    }

    // The counterpart to the other tests: the user's own edit, with nothing else written to the
    // file, raises no question.
    void anUnchangedFileIsSavedWithoutAQuestion()
    {
        DocumentWindow *window = m_desktop->documents->openDocument(m_project);
        QVERIFY(window);
        window->document().setTitle(u"Mine"_s);
        window->document().updateChangeCount(MyDocument::ChangeKind::Done);
        QVERIFY(window->save());
        QVERIFY(m_desktop->dialogs.alerts().isEmpty());
    }

    void revertTakesTheOtherVersionAsTheSavedOne()
    {
        DocumentWindow *window = editedWhileChangedOnDisk();
        QVERIFY(window);
        m_desktop->dialogs.answer(Question::ConfirmRevert, AlertRequest::DefaultReturn);
        window->revertDocumentToSaved();
        QCOMPARE(window->document().title(), u"Another program's"_s);
        window->document().setTitle(u"Mine after all"_s);
        window->document().updateChangeCount(MyDocument::ChangeKind::Done);
        // Forgets what the revert asked, leaving just the requests of the save that follows.
        m_desktop->dialogs.clearRequests();
        QVERIFY(window->save());
        QVERIFY(m_desktop->dialogs.alerts().isEmpty());
    }
};

QM_TEST(ChangedOnDiskTest)
#include "tst_changedondisk.moc"
