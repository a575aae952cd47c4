/*
 * Drives a document through typing, done marks, undo, saving and the removal of its files, and
 * checks what its undo stack and edited state make of each. init() writes a strings file of three
 * entries and loads it into a new document, and cleanup() destroys that document after the test.
 * The tests change entries through typeTranslation() and setEntriesDone(), then compare the
 * stack's step count, isDocumentEdited(), the entries' own state and the signals caught by spies.
 */
#include "document/mydocument.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "platform/files.h"
#include "platform/userdefaults.h"
#include "tests/testsupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using qm::LocEntry;
using qm::MyDocument;

// The document's one way of changing entries: every edit is a step of its undo stack, and the
// stack says whether the document is edited.
class EntryEditsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typingInOneEntryIsOneStep();
    void doneMarksDirtyTheDocumentAndUndo_data();
    void doneMarksDirtyTheDocumentAndUndo();
    void anEditThatChangesNothingIsNoStep();
    void undoingPastTheSavedStateIsAnEdit();
    void removedFilesLeaveNoStepBehind();

private:
    std::unique_ptr<MyDocument> documentWithSource();
    // Index 0 is "Open", 1 "Save" and 2 "Cancel"; it needs the file init() loads, since front()
    // and at() have no answer for an empty list.
    LocEntry *entry(int index) const { return m_document->files().front()->allEntries().at(index); }

    // One folder serves the whole run, so init() writes the same paths again for the next test.
    QTemporaryDir m_dir;
    std::unique_ptr<qm::UserDefaults> m_defaults;
    std::unique_ptr<MyDocument> m_document;
};

void EntryEditsTest::init()
{
    QVERIFY(m_dir.isValid());
    m_defaults = std::make_unique<qm::UserDefaults>(m_dir.filePath(u"defaults.ini"_s));
    qm::registerDefaultsTable(*m_defaults);
    const QString source = m_dir.filePath(u"Localizable.strings"_s);
    // Key and text are equal in all three entries, so typing "Open" into the first is an edit that
    // changes nothing.
    QVERIFY(qm::writeFileAtomically(source, "/* Buttons */\n\"Open\" = \"Open\";\n\"Save\" = \"Save\";\n"
                                            "\"Cancel\" = \"Cancel\";\n")
                .ok());
    m_document = std::make_unique<MyDocument>(*m_defaults);
    m_document->appendFile(qm::LocFile::initWithPath(source, QString(), QString(), qm::FormatEnvironment()));
    QCOMPARE(m_document->files().front()->allEntries().size(), 3);
    // Loading a file is not an edit; the tests rely on starting from this unedited state.
    QVERIFY(!m_document->isDocumentEdited());
}

void EntryEditsTest::cleanup()
{
    // The document was built on a reference to the defaults, so it has to go before them.
    m_document.reset();
    m_defaults.reset();
}

void EntryEditsTest::typingInOneEntryIsOneStep()
{
    QSignalSpy edited(m_document.get(), &MyDocument::editedChanged);
    LocEntry *open = entry(0);
    const QString before = open->entry();
    // Typing again in the entry of the latest step merges into that step, and the edited state
    // flips only at the first letter.
    for (const QString &typed : {u"O"_s, u"Ou"_s, u"Ouvrir"_s})
        m_document->typeTranslation(open, typed);
    QCOMPARE(m_document->undoStack().count(), 1);
    QVERIFY(m_document->isDocumentEdited());
    QCOMPARE(edited.count(), 1);
    QCOMPARE(qm::wordText(open->localizedWord()), u"Ouvrir"_s);

    // Another entry starts a step of its own; typing in the first again is a third.
    m_document->typeTranslation(entry(1), u"Enregistrer"_s);
    // The latest step now belongs to entry 1, so this typing cannot merge with the earlier step of
    // the same entry.
    m_document->typeTranslation(open, u"Ouvrir…"_s);
    QCOMPARE(m_document->undoStack().count(), 3);

    QSignalSpy restored(m_document.get(), &MyDocument::entriesRestored);
    // The undos take back "Ouvrir…", "Enregistrer" and the merged "Ouvrir" in turn; the edited
    // state changes a second time only at the last one.
    m_document->undoStack().undo();
    m_document->undoStack().undo();
    m_document->undoStack().undo();
    QCOMPARE(open->entry(), before);
    QVERIFY(!open->isDone());
    QVERIFY(!entry(1)->isDone());
    QVERIFY(!m_document->isDocumentEdited());
    QCOMPARE(edited.count(), 2);
    QCOMPARE(restored.count(), 3);
    QCOMPARE(restored.last().first().value<QList<LocEntry *>>(), QList<LocEntry *>{open});

    // One redo brings back the whole merged word and its done mark, which makes one of three
    // entries done.
    m_document->undoStack().redo();
    QCOMPARE(qm::wordText(open->localizedWord()), u"Ouvrir"_s);
    QVERIFY(open->isDone());
    QVERIFY(m_document->isDocumentEdited());
    QCOMPARE(m_document->files().front()->status(), u"1/3"_s);
}

void EntryEditsTest::doneMarksDirtyTheDocumentAndUndo_data()
{
    QTest::addColumn<QList<int>>("entries");
    QTest::newRow("one") << QList<int>{1};
    QTest::newRow("all at once") << QList<int>{0, 1, 2};
}

void EntryEditsTest::doneMarksDirtyTheDocumentAndUndo()
{
    QFETCH(QList<int>, entries);
    QList<LocEntry *> marked;
    for (int index : entries)
        marked.append(entry(index));
    QSignalSpy finished(m_document.get(), &MyDocument::entriesFinished);
    // Three entries marked in one call still make one step and one signal, so a single undo clears
    // all the marks.
    m_document->setEntriesDone(marked, true);
    QVERIFY(m_document->isDocumentEdited());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(m_document->undoStack().count(), 1);
    for (LocEntry *done : marked)
        QVERIFY(done->isDone());
    m_document->undoStack().undo();
    for (LocEntry *undone : marked)
        QVERIFY(!undone->isDone());
    QVERIFY(!m_document->isDocumentEdited());
    m_document->undoStack().redo();
    for (LocEntry *done : marked)
        QVERIFY(done->isDone());
    QVERIFY(m_document->isDocumentEdited());
}

void EntryEditsTest::anEditThatChangesNothingIsNoStep()
{
    m_document->typeTranslation(entry(0), u"Open"_s);
    m_document->setEntriesDone({entry(1)}, false);
    QCOMPARE(m_document->undoStack().count(), 0);
    QVERIFY(!m_document->isDocumentEdited());
    // Finishing an entry typing already marked done is still the end of the work on it.
    m_document->typeTranslation(entry(2), u"Annuler"_s);
    QSignalSpy finished(m_document.get(), &MyDocument::entriesFinished);
    // Typing has already made the one step and marked the entry done, so the count stays at 1
    // while entriesFinished is still sent.
    m_document->setEntriesDone({entry(2)}, true);
    QCOMPARE(m_document->undoStack().count(), 1);
    QCOMPARE(finished.count(), 1);
}

void EntryEditsTest::undoingPastTheSavedStateIsAnEdit()
{
    m_document->typeTranslation(entry(0), u"Ouvrir"_s);
    // Saving moves the unedited state to the point after the typing: undoing leaves that point and
    // redoing returns to it.
    QVERIFY(m_document->writeToFile(m_dir.filePath(u"Project.qmproj"_s)));
    QVERIFY(!m_document->isDocumentEdited());
    m_document->undoStack().undo();
    QVERIFY(m_document->isDocumentEdited());
    m_document->undoStack().redo();
    QVERIFY(!m_document->isDocumentEdited());
}

void EntryEditsTest::removedFilesLeaveNoStepBehind()
{
    m_document->setEntriesDone({entry(0)}, true);
    std::vector<std::unique_ptr<qm::LocFile>> files = m_document->takeFiles();
    // takeFiles() hands over ownership, so clearing the list destroys the entries that the done
    // step referred to.
    files.clear();
    m_document->setFiles({});
    // The entries are gone, so is the way back to them; the change is still unsaved.
    QCOMPARE(m_document->undoStack().count(), 0);
    QVERIFY(m_document->isDocumentEdited());
}

QM_TEST(EntryEditsTest)
#include "tst_entryedits.moc"
