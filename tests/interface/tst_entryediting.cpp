#include "dictionary/dictcontroller.h"
#include "document/mydocument.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "interface/dictionarypanel.h"
#include "interface/entrypanel.h"
#include "platform/files.h"
#include "tests/interface/desktoptesting.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace qm;
using desktoptest::Desktop;

namespace {

// What makes an entry the entry it is: everything but its translation and done mark.
struct Identity {
    Word key;
    Word base;
    Word objectID;
    Word type;
    QString comment;
    // Compares the five fields member by member; QCOMPARE needs it, so a field added here is
    // checked without further changes.
    bool operator==(const Identity &) const = default;
};

Identity identityOf(const LocEntry &entry)
{
    return {entry.keyWord(), entry.baseText(), entry.objectID(), entry.wordType(), entry.comment()};
}

// QCOMPARE finds this overload by argument lookup and prints its result when two identities
// differ. The string comes from QTest::toString, and QtTest deletes it after use.
char *toString(const Identity &identity)
{
    return QTest::toString(QStringList{wordText(identity.key), wordText(identity.base), wordText(identity.objectID),
                                       wordText(identity.type), identity.comment}
                               .join(u" | "_s));
}

// Searches the document itself, so it finds a file whether or not it is selected in the window.
// The pointer stays owned by the document's unique_ptr; null means no file has that name.
LocFile *fileNamed(DocumentWindow &window, const QString &name)
{
    for (const std::unique_ptr<LocFile> &file : window.document().files()) {
        if (file->fileName() == name)
            return file.get();
    }
    return nullptr;
}

bool selectFile(DocumentWindow &window, const QString &name)
{
    for (int row = 0; row < window.fileListModel().rowCount(); ++row) {
        if (window.fileListModel().fileAt(row)->fileName() == name) {
            // The file alone, whatever modifier the last key press left held and whichever file the
            // window selected itself.
            window.fileTable()->selectionModel()->select(window.fileListModel().index(row, 0),
                                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return true;
        }
    }
    return false;
}

// Returns the first entry whose base text matches exactly, so a text used in tests should occur
// once in its file, or a later duplicate is never reached.
LocEntry *entryWithBaseText(const LocFile &file, const QString &base)
{
    for (LocEntry *entry : file.allEntries()) {
        if (entry->baseText() == base)
            return entry;
    }
    return nullptr;
}

} // namespace

// Edits made as a translator makes them: the keys pressed in the real translation editor of a
// window, on each kind of file the example bundle holds.
class EntryEditingTest : public QObject {
    Q_OBJECT
private:
    // Declared before the desktop, so that it is destroyed after it: the settings file and the
    // bundle copy live in this folder.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Desktop> m_desktop;
    QString m_bundle;

    // Waits until the window is active, because keyboard focus and shortcuts depend on that.
    // Returns null if it does not become active in time, so callers verify the result before using
    // it.
    DocumentWindow *shownWindow(DocumentWindow *window)
    {
        window->show();
        if (!QTest::qWaitForWindowActive(window->window()))
            return nullptr;
        return window;
    }

    // Selects the entry's row and types the translation over the editor's text, then marks it done.
    static bool typeTranslation(DocumentWindow &window, LocEntry *entry, const QString &translation)
    {
        const int row = window.entryPanel().model().rowOfEntry(entry);
        if (row < 0)
            return false;
        window.entryTable()->selectRow(row);
        if (!QTest::qWaitFor([&] { return window.entryPanel().selectedEntry() == entry; }))
            return false;
        window.entryField()->setFocus();
        QTest::keyClick(window.entryField(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(window.entryField(), translation);
        QTest::keyClick(window.entryField(), Qt::Key_Return, Qt::ControlModifier);
        // QtTest leaves Ctrl held after a chord with it: a later click would toggle a row.
        QTest::keyRelease(window.entryField(), Qt::Key_Control);
        return true;
    }

private slots:
    void init()
    {
        desktoptest::startFrenchDesktop(m_folder, m_desktop);
        m_bundle = m_folder->filePath(u"Sample.app"_s);
        QVERIFY(desktoptest::copyFolder(desktoptest::exampleBundle(), m_bundle));
    }
    void cleanup()
    {
        desktoptest::stopDesktop(m_folder, m_desktop);
    }

    void anEditChangesOnlyTheTranslation_data()
    {
        // Column names and types must match the QFETCH lines of the test. The second translation
        // differs from the first in each row, so the second edit cannot pass by leaving the text
        // as it was.
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("again");
        QTest::newRow("strings table") << u"Localizable.strings"_s << u"Cancel"_s << u"Annuler"_s << u"Abandonner"_s;
        QTest::newRow("interface menu item") << u"MainMenu.xib"_s << u"Close"_s << u"Fermer"_s << u"Fermer la fenetre"_s;
        QTest::newRow("interface text with a quote")
            << u"MainMenu.xib"_s << u"About Sample"_s << u"A propos de \"Sample\" 2"_s << u"A propos"_s;
        QTest::newRow("property list") << u"Toolbar.plist"_s << u"Save the document"_s << u"Enregistrer le document"_s
                                       << u"Enregistrer"_s;
    }

    // The entry keeps its key, base text, object ID, property and comment through the edit, a save,
    // a new run of the program that reads the project back, and a second edit there.
    void anEditChangesOnlyTheTranslation()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, base);
        QFETCH(QString, translation);
        QFETCH(QString, again);
        DocumentWindow *window = shownWindow(m_desktop->documents->newDocument());
        QVERIFY(window);
        QVERIFY(desktoptest::addBundleAndSelectFile(*m_desktop, *window, m_bundle, fileName));
        QTRY_VERIFY(window->entryPanel().model().rowCount() > 0);
        LocFile *file = fileNamed(*window, fileName);
        QVERIFY(file);
        LocEntry *entry = entryWithBaseText(*file, base);
        QVERIFY(entry);
        // Taken before the first key is sent, and compared after the first edit, after reopening
        // and after the second edit.
        const Identity identity = identityOf(*entry);

        QVERIFY(typeTranslation(*window, entry, translation));
        QCOMPARE(identityOf(*entry), identity);
        QCOMPARE(wordText(entry->localizedText()), translation);
        QVERIFY(entry->isDone());
        const int row = window->entryPanel().model().rowOfEntry(entry);
        QCOMPARE(window->entryPanel().model().index(row, EntryTableModel::BaseWordColumn).data().toString(),
                 wordText(entry->baseWord()));

        // The answer has to be in place before save(), as a new document has no location yet and
        // asks for one.
        m_desktop->dialogs.answer(Question::ChooseSaveLocation, m_folder->filePath(u"Project"_s));
        QVERIFY(window->save());
        // Keeps the first controller until the test ends, while makeDocuments() sets up another
        // one. The first window is still needed below, for its file path.
        const std::unique_ptr<DocumentController> firstRun = std::move(m_desktop->documents);
        m_desktop->makeDocuments();
        DocumentWindow *reopened = shownWindow(m_desktop->documents->openDocument(window->filePath()));
        QVERIFY(reopened);
        LocFile *readBack = fileNamed(*reopened, fileName);
        QVERIFY(readBack);
        QVERIFY(selectFile(*reopened, fileName));
        LocEntry *sameEntry = entryWithBaseText(*readBack, base);
        QVERIFY(sameEntry);
        QCOMPARE(identityOf(*sameEntry), identity);
        QCOMPARE(wordText(sameEntry->localizedText()), translation);
        // typeTranslation() does not wait for the row to appear but gives up at once, so the wait
        // is done here.
        QTRY_VERIFY(reopened->entryPanel().model().rowOfEntry(sameEntry) >= 0);

        QVERIFY(typeTranslation(*reopened, sameEntry, again));
        QCOMPARE(identityOf(*sameEntry), identity);
        QCOMPARE(wordText(sameEntry->localizedText()), again);
    }

    void undoAndRedoOfEachKindOfEdit_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("typing") << u"typing"_s;
        QTest::newRow("done mark") << u"done mark"_s;
        // The test compares the column's value, not the row name: "both" differs from "typing" and
        // from "done mark", so it passes both conditions and sends both kinds of keys.
        QTest::newRow("typing and done mark") << u"both"_s;
    }

    // Ctrl+Z in the translation editor undoes the document's last step, Redo redoes it; a done
    // mark alone marks the document edited, and undoing everything leaves it unedited.
    void undoAndRedoOfEachKindOfEdit()
    {
        QFETCH(QString, kind);
        DocumentWindow *window = shownWindow(m_desktop->documents->newDocument());
        QVERIFY(window);
        QVERIFY(desktoptest::addBundleAndSelectFile(*m_desktop, *window, m_bundle, u"Localizable.strings"_s));
        // Makes the document with the bundle added the unedited state, so that undoing the one
        // edit below can return to it.
        window->document().updateChangeCount(MyDocument::ChangeKind::Cleared);
        QVERIFY(!window->window()->isWindowModified());
        QTRY_VERIFY(window->entryPanel().model().rowCount() > 1);
        LocEntry *entry = entryWithBaseText(*window->entryPanel().model().file(), u"Cancel"_s);
        QVERIFY(entry && !entry->isDone());
        const QString before = entry->entry();
        const int row = window->entryPanel().model().rowOfEntry(entry);
        window->entryTable()->selectRow(row);
        QTRY_COMPARE(window->entryPanel().selectedEntry(), entry);
        window->entryField()->setFocus();
        if (kind != u"done mark") {
            QTest::keyClick(window->entryField(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(window->entryField(), u"Annuler"_s);
        }
        if (kind != u"typing")
            QTest::keyClick(window->entryField(), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(entry->isDone());
        const QString after = entry->entry();
        QVERIFY(window->document().isDocumentEdited());
        QVERIFY(window->window()->isWindowModified());
        QVERIFY(window->action(u"actionUndo"_s)->isEnabled());

        window->entryField()->setFocus();
        // Typing marked the entry done already: Ctrl+Return after it is no further step.
        QCOMPARE(window->document().undoStack().count(), 1);
        // The seven characters of "Annuler" form a single undo step, so one Ctrl+Z brings back the
        // whole earlier entry, done mark included.
        QTest::keyClick(window->entryField(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(entry->entry(), before);
        QVERIFY(!entry->isDone());
        if (kind == u"typing") // still in the entry: the editor shows the text it has again
            QTRY_COMPARE(window->entryField()->toPlainText(), wordText(entry->localizedWord()));
        QVERIFY(!window->document().isDocumentEdited());
        QVERIFY(!window->window()->isWindowModified());
        QVERIFY(!window->action(u"actionUndo"_s)->isEnabled());

        // Through the menu item: QtTest leaves Shift held after a shortcut with it, for the rows after.
        window->action(u"actionRedo"_s)->trigger();
        QCOMPARE(entry->entry(), after);
        QVERIFY(entry->isDone());
        QVERIFY(window->document().isDocumentEdited());
    }

    void whatTheTranslatorSeesOfAnInterfaceEntry_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("place");
        QTest::newRow("menu item") << u"Close"_s << u"73.title"_s << u"Main Menu > File > Close"_s;
        QTest::newRow("application menu item") << u"About Sample"_s << u"58.title"_s << u"Main Menu > Sample > About Sample"_s;
        QTest::newRow("button in a window") << u"Cancel"_s << u"411.title"_s << u"Welcome > NSButton"_s;
    }

    // The English text as the base text, never the class or the object ID, before and after the
    // translation; under the editor the tool's comment, the key, the file and where the object sits;
    // the suggestions are those of the English text.
    void whatTheTranslatorSeesOfAnInterfaceEntry()
    {
        QFETCH(QString, base);
        QFETCH(QString, key);
        QFETCH(QString, place);
        DocumentWindow *window = shownWindow(m_desktop->documents->newDocument());
        QVERIFY(window);
        const QString dictionary = window->dictController().path();
        QVERIFY(QDir().mkpath(QFileInfo(dictionary).path()));
        QVERIFY(writeFileAtomically(dictionary, u"\"%1\" = \"Traduit\";\n\"%2\" = \"Identifiant\";\n"_s.arg(base, key).toUtf8()).ok());
        window->dictionaryPanel()->setPath(dictionary);
        QVERIFY(desktoptest::addBundleAndSelectFile(*m_desktop, *window, m_bundle, u"MainMenu.xib"_s));
        EntryTableModel &model = window->entryPanel().model();
        QTRY_VERIFY(model.rowCount() > 0);
        LocEntry *entry = entryWithBaseText(*model.file(), base);
        QVERIFY(entry);
        QVERIFY(model.selection().selectRow(model.rowOfEntry(entry)));
        QTRY_COMPARE(window->entryPanel().selectedEntry(), entry);

        const auto *context = window->window()->findChild<QLabel *>(u"contextLine"_s);
        QVERIFY(context);
        const QString line = context->text();
        for (const QString &part : {place, key, u"MainMenu.xib"_s, u"ObjectID"_s})
            QVERIFY2(line.contains(part), qPrintable(line));
        const auto *suggestions = window->window()->findChild<QListView *>(u"suggestionList"_s);
        QVERIFY(suggestions);
        QTRY_COMPARE(suggestions->model()->rowCount(), 1);
        QCOMPARE(suggestions->model()->index(0, 0).data().toString(), u"Traduit"_s);

        model.selection().clearSelection();
        QVERIFY(typeTranslation(*window, entry, u"Fermer"_s));
        // Marked done at the file's last entry, the window went on into the next file.
        QTRY_COMPARE(window->fileListModel().fileAt(window->fileTable()->selectionModel()->selectedRows().value(0).row()),
                     model.file());
        QVERIFY(selectFile(*window, u"MainMenu.xib"_s));
        QTRY_VERIFY(model.rowOfEntry(entry) >= 0);
        const int shownRow = model.rowOfEntry(entry);
        QCOMPARE(model.index(shownRow, EntryTableModel::KeyColumn).data().toString(), key);
        QCOMPARE(model.index(shownRow, EntryTableModel::BaseWordColumn).data().toString(), base);
        QCOMPARE(model.index(shownRow, EntryTableModel::TranslationColumn).data().toString(), u"Fermer"_s);
        QVERIFY(model.selection().selectRow(shownRow));
        QTRY_COMPARE(window->entryPanel().selectedEntry(), entry);
        QCOMPARE(window->window()->findChild<QLineEdit *>(u"basewordField"_s)->text(), base);
        QCOMPARE(context->text(), line);
    }

    // The Edit menu's items, as the menu bar shows them.
    void theEditMenu()
    {
        DocumentWindow *window = shownWindow(m_desktop->documents->newDocument());
        QVERIFY(window);
        // The first element spells out std::pair to fix the element type of the list; the braced
        // ones after it are converted to that type.
        for (const auto &[id, keys] : {std::pair{u"actionUndo"_s, u"Ctrl+Z"_s}, {u"actionRedo"_s, u"Ctrl+Shift+Z"_s}, {u"actionCut"_s, u"Ctrl+X"_s}, {u"actionCopy"_s, u"Ctrl+C"_s}, {u"actionPaste"_s, u"Ctrl+V"_s}, {u"actionSelectAll"_s, u"Ctrl+A"_s}}) {
            QAction *action = window->action(id);
            QVERIFY2(action, qPrintable(id));
            QCOMPARE(action->shortcut(), QKeySequence(keys));
        }
        // Copy and Paste work on the field that has the focus.
        window->searchField()->setFocus();
        QTest::keyClicks(window->searchField(), u"Quit"_s);
        window->searchField()->selectAll();
        // Copy takes the selected "Quit". The first Paste replaces the selection, leaving "Quit"
        // with the cursor at its end, and the second appends, giving "QuitQuit". A single Paste
        // would leave the text unchanged and prove nothing.
        window->action(u"actionCopy"_s)->trigger();
        window->action(u"actionPaste"_s)->trigger();
        window->action(u"actionPaste"_s)->trigger();
        QCOMPARE(window->searchField()->text(), u"QuitQuit"_s);
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so the moc output has to be included after
// it.
QM_TEST(EntryEditingTest)
#include "tst_entryediting.moc"
