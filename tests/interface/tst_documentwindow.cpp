/*
 * Drives whole document windows as a user would: through actions, key presses, drops and closing,
 * with the file and alert dialogs answered by prepared replies. Before each test a fresh desktop
 * is set up with French as the target language and a copy of the example bundle in a temporary
 * folder; most tests then open a window, often with that bundle already added. They check both the
 * document's data and what the widgets show, because the two are joined by signals and may agree
 * only a moment later. Restarts are played by replacing the document controller while the stored
 * defaults stay.
 */
#include "dictionary/dictcontroller.h"
#include "document/mydocument.h"
#include "document/toolbarconfiguration.h"
#include "document/windowactions.h"
#include "document/windowactiontable.h"
#include "engine/localizedstrings.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "interface/documenttoolbar.h"
#include "interface/entrypanel.h"
#include "interface/toolbarcustomizedialog.h"
#include "platform/files.h"
#include "tests/interface/desktoptesting.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace qm;
using desktoptest::Desktop;

namespace {

// Returns the row in the window's file list, or -1 if no file has that name. The names are
// compared exactly, without their folders.
int rowOfFile(DocumentWindow &window, const QString &name)
{
    for (int row = 0; row < window.fileListModel().rowCount(); ++row) {
        if (window.fileListModel().fileAt(row)->fileName() == name)
            return row;
    }
    return -1;
}

// The first entry of the shown file that is not done yet.
int firstOpenRow(DocumentWindow &window)
{
    // The model holds the rows on show, so with done entries hidden the answer is 0 for a list
    // that isn't empty. The result is -1 when each shown entry is done.
    EntryTableModel &model = window.entryPanel().model();
    for (int row = 0; row < model.rowCount(); ++row) {
        if (!model.entryAt(row)->isDone())
            return row;
    }
    return -1;
}

// Plays a drag the way the platform delivers it: enter, move, and a drop only if the move was
// accepted. The flag is written on each call, also when the drop is left out.
void dropUrls(QWidget *target, const QList<QUrl> &urls, bool *accepted)
{
    // The data lives until this function returns. A target that adds the files later has to take
    // the URLs out of it while it handles the drop.
    QMimeData data;
    data.setUrls(urls);
    // A point close to the lower left corner of the target, 4 pixels above its bottom edge.
    const QPointF position(10, target->height() - 4);
    QDragEnterEvent enter(position.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(position.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    *accepted = move.isAccepted();
    // A refused move ends the drag here, as a real one would, so the target gets no drop event to
    // handle.
    if (!*accepted)
        return;
    QDropEvent drop(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

} // namespace

// Each test gets its own folder and desktop from init(), so settings, prepared answers and
// recorded alerts don't carry over to the next. For a data-driven test this happens once for each
// data row.
class DocumentWindowTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Desktop> m_desktop;
    // Path of the copy inside m_folder, not of the shared example, so a test may change it freely.
    QString m_bundle;

    // A window with the example bundle added through the panels, French as the target language and
    // the bundle's own French folder as the previous version.
    DocumentWindow *windowWithExample()
    {
        DocumentWindow *window = m_desktop->documents->newDocument();
        window->show();
        // Both answers have to be ready before the action is triggered, since the two panels are
        // asked for while trigger() runs. The files are in the document when it returns.
        m_desktop->dialogs.answer(Question::ChooseFilesToAdd, m_bundle);
        m_desktop->dialogs.answer(Question::ChoosePreviousVersion, m_bundle);
        window->action(u"actionAddFile"_s)->trigger();
        return window;
    }

    void selectFile(DocumentWindow *window, const QString &name)
    {
        // The name has to be in the file list: rowOfFile() gives -1 otherwise. The entry table may
        // fill a moment later, so callers wait for its rows.
        window->fileTable()->selectRow(rowOfFile(*window, name));
    }

private slots:
    void init()
    {
        // This creates the folder that the next line needs for its path, so it has to come first.
        desktoptest::startFrenchDesktop(m_folder, m_desktop);
        m_bundle = m_folder->filePath(u"Sample.app"_s);
        QVERIFY(desktoptest::copyFolder(desktoptest::exampleBundle(), m_bundle));
    }
    void cleanup()
    {
        desktoptest::stopDesktop(m_folder, m_desktop);
    }

    void aNewDocumentFromTheDefaults()
    {
        // Takes away the French setting of the test desktop, so the window falls back to language
        // 2, which the dictionary path below shows to be Japanese.
        m_desktop->defaults.remove(qm::settings::targetLanguage);
        DocumentWindow *window = m_desktop->documents->newDocument();
        window->show();
        QCOMPARE(window->document().title(), u"Title"_s);
        QCOMPARE(window->titleField()->text(), u"Title"_s);
        QCOMPARE(window->document().locLangFrom(), std::optional<qint64>(1));
        QCOMPARE(window->document().locLangTo(), std::optional<qint64>(2));
        QCOMPARE(window->languageFromPp().selectedTag(), std::optional<int>(1));
        QCOMPARE(window->languageToPp().selectedTag(), std::optional<int>(2));
        // The "[*]" is Qt's placeholder for the modified mark. It stays in the title string even
        // while nothing is marked.
        QCOMPARE(window->window()->windowTitle(), u"Untitled[*]"_s);
        QVERIFY(!window->window()->isWindowModified());
        QCOMPARE(window->toolbar().itemIdentifiers(), ToolbarModel::toolbarDefaultItemIdentifiers());
        QVERIFY(window->dictController().path().endsWith(u"Quillmere/English-Japanese.strings"_s));
        // The first window is still open and holds the plain name "Untitled", so the second one is
        // numbered.
        QCOMPARE(m_desktop->documents->newDocument()->displayName(), u"Untitled 2"_s);
    }

    void theWindowResourceHasEveryOutlet()
    {
        DocumentWindow *window = m_desktop->documents->newDocument();
        QVERIFY(window->fileTable());
        QVERIFY(window->entryTable());
        QVERIFY(window->entryField());
        QVERIFY(window->searchField());
        QVERIFY(window->titleField());
        QVERIFY(window->drawer());
        QVERIFY(window->dictionaryPanel());
        // The panel has to sit directly in the dock widget of this name, not merely somewhere in
        // the window.
        QCOMPARE(window->dictionaryPanel()->parentWidget(), window->window()->findChild<QDockWidget *>(u"dictionaryDrawer"_s));
        // Actions are looked up by name, and the message of QVERIFY2 tells which name is not
        // found.
        for (const QString &name : {u"actionNew"_s, u"actionOpen"_s, u"actionSave"_s, u"actionSaveAs"_s, u"actionRevert"_s,
                                    u"actionClose"_s, u"actionQuit"_s, u"actionNextEntry"_s, u"actionPreviousEntry"_s,
                                    u"actionCheckLocalized"_s, u"actionFind"_s, u"actionIgnoreEmptyWords"_s,
                                    u"actionIgnoreLocalizedWords"_s, u"actionPreferences"_s})
            QVERIFY2(window->action(name), qPrintable(name));
        // Texts come from the localized string table; tool tips under the identifier and "Tooltip".
        QCOMPARE(window->toolbar().actionForIdentifier(u"Files"_s)->toolTip(), u"Show or hide the list of files"_s);
        QCOMPARE(window->toolbar().actionForIdentifier(u"AddFile"_s)->text(), u"Add File"_s);
        QVERIFY(!window->toolbar().actionForIdentifier(u"AddFile"_s)->icon().isNull());
        QCOMPARE(window->entryPanel().model().headerData(EntryTableModel::BaseWordColumn, Qt::Horizontal).toString(), u"Base Word"_s);
    }

    // The menu bar shows the action table: its menus in order, each item with its text, shortcut and
    // switch, the submenus and separators where the table puts them (panels add their items after).
    void theMenusAreBuiltFromTheActionTable()
    {
        DocumentWindow *window = m_desktop->documents->newDocument();
        const QList<QAction *> bar = window->window()->menuBar()->actions();
        QCOMPARE(bar.size(), WindowActionTable::menuBarIds().size());
        // Collects the Alt keys met so far. Two menus with the same letter would make the shortcut
        // ambiguous, so a repeat fails the test.
        QList<QKeySequence> mnemonics;
        for (qsizetype i = 0; i < bar.size(); ++i) {
            const WindowMenu *declared = WindowActionTable::menu(WindowActionTable::menuBarIds().at(i));
            QCOMPARE(bar.at(i)->menu()->objectName(), declared->id);
            // Each menu opens with its own Alt letter, marked in its title.
            QCOMPARE(QString(bar.at(i)->text()).remove(u'&'), localizedString(declared->titleKey));
            // Qt takes the letter after the ampersand: a title written "&File" would give Alt+F.
            // The comparison above removes the ampersand to get back the plain title.
            const QKeySequence mnemonic = QKeySequence::mnemonic(bar.at(i)->text());
            QCOMPARE(mnemonic, QKeySequence(u"Alt+"_s + declared->mnemonic));
            QVERIFY2(!mnemonics.contains(mnemonic), qPrintable(declared->id));
            mnemonics.append(mnemonic);
            const QList<QAction *> items = bar.at(i)->menu()->actions();
            QVERIFY(items.size() >= declared->items.size());
            for (qsizetype row = 0; row < declared->items.size(); ++row) {
                const QString &id = declared->items.at(row);
                QAction *shown = items.at(row);
                // An id in the table stands for a separator, a submenu or an action. They are
                // tried in that order, and menu() gives null for an id that isn't a menu, which
                // leads to the action branch.
                if (id == WindowActionTable::separatorId()) {
                    QVERIFY2(shown->isSeparator(), qPrintable(declared->id + QString::number(row)));
                } else if (const WindowMenu *submenu = WindowActionTable::menu(id)) {
                    QCOMPARE(shown->menu()->objectName(), submenu->id);
                    QCOMPARE(QString(shown->text()).remove(u'&'), localizedString(submenu->titleKey));
                } else {
                    const WindowAction *action = WindowActionTable::action(id);
                    // Compares pointers: the menu has to show the window's own action object, so
                    // that enabling or ticking it shows in the menu as well.
                    QCOMPARE(shown, window->action(id));
                    QCOMPARE(shown->text(), localizedString(action->textKey));
                    // The table writes shortcuts in Qt's portable form, which reads the same
                    // whatever the platform or language of the user interface.
                    QCOMPARE(shown->shortcut(), QKeySequence(action->shortcut, QKeySequence::PortableText));
                    QCOMPARE(shown->isCheckable(), action->checkable);
                }
            }
        }
    }

    void itemsThatNeedAFile()
    {
        // An empty project comes first: what works on files is disabled, while adding a file and
        // showing the list remain possible.
        DocumentWindow *window = m_desktop->documents->newDocument();
        for (const QString &name : {u"actionExport"_s, u"actionExportAll"_s, u"actionDeleteFile"_s})
            QVERIFY2(!window->action(name)->isEnabled(), qPrintable(name));
        QVERIFY(window->action(u"actionAddFile"_s)->isEnabled());
        QVERIFY(!window->toolbar().actionForIdentifier(u"Export"_s)->isEnabled());
        QVERIFY(window->toolbar().actionForIdentifier(u"AddFile"_s)->isEnabled());
        QVERIFY(window->toolbar().actionForIdentifier(u"Files"_s)->isEnabled());
        QVERIFY(!window->action(u"actionRevert"_s)->isEnabled()); // nothing saved to revert to

        m_desktop->dialogs.answer(Question::ChooseFilesToAdd, m_bundle);
        // Cancelling the question for a previous version doesn't cancel the adding: the files are
        // in the document afterwards.
        m_desktop->dialogs.cancel(Question::ChoosePreviousVersion);
        window->action(u"actionAddFile"_s)->trigger();
        QVERIFY(!window->document().files().empty());
        for (const QString &name : {u"actionExport"_s, u"actionExportAll"_s, u"actionDeleteFile"_s})
            QVERIFY2(window->action(name)->isEnabled(), qPrintable(name));
        QVERIFY(window->toolbar().actionForIdentifier(u"Export"_s)->isEnabled());
    }

    void addingTheExampleBundleThroughThePanels()
    {
        DocumentWindow *window = windowWithExample();
        const QList<OpenPanelRequest> panels = m_desktop->dialogs.openPanels();
        // One request is for the files to add and one for the previous version. The desktop is new
        // for this test, so no earlier panel is counted.
        QCOMPARE(panels.size(), 2);
        QVERIFY(panels.first().allowsMultipleSelection);
        QVERIFY(panels.first().allowedExtensions.contains(u"strings"_s));
        QVERIFY(panels.first().allowedExtensions.contains(u"app"_s));
        QCOMPARE(window->document().files().size(), std::size_t(3));
        QCOMPARE(window->fileListModel().rowCount(), 3);
        QVERIFY(window->window()->isWindowModified());
        const int row = rowOfFile(*window, u"Localizable.strings"_s);
        QVERIFY(row >= 0);
        // Last release's French table filled some translations in.
        LocFile *strings = window->fileListModel().fileAt(row);
        // The status begins with a count, so a text that doesn't start with "0/" shows that the
        // previous version supplied at least one translation.
        QVERIFY(!strings->status().startsWith(u"0/"_s));
        QCOMPARE(window->fileListModel().index(row, FileListModel::StatusColumn).data().toString(), strings->status());
        QVERIFY(!window->progressIndicator()->isVisible());
    }

    void typingATranslationMarksTheEntryDone()
    {
        DocumentWindow *window = windowWithExample();
        // Adding the bundle has already marked the document as edited. The mark is cleared so that
        // the checks at the end can be put down to the typing.
        window->document().updateChangeCount(MyDocument::ChangeKind::Cleared);
        QVERIFY(!window->window()->isWindowModified());
        selectFile(window, u"Localizable.strings"_s);
        // The entries of the chosen file may arrive after the selection, so the test waits for
        // rows before it looks for one.
        QTRY_VERIFY(window->entryPanel().model().rowCount() > 0);
        const int row = firstOpenRow(*window);
        QVERIFY(row >= 0);
        LocEntry *entry = window->entryPanel().model().entryAt(row);
        LocFile *file = window->entryPanel().model().file();
        // Kept from before the typing, because the test can't foresee the numbers and merely asks
        // that the status changes.
        const QString statusBefore = file->status();
        window->entryTable()->selectRow(row);
        QCOMPARE(window->entryPanel().selectedEntry(), entry);
        QCOMPARE(window->entryField()->toPlainText(), wordText(entry->localizedWord()));
        // With the old text selected, the first key replaces it, and the result is "Bonjour"
        // whatever stood there.
        window->entryField()->selectAll();
        QTest::keyClicks(window->entryField(), u"Bonjour"_s);
        QVERIFY(entry->isDone());
        QCOMPARE(wordText(entry->localizedWord()), u"Bonjour"_s);
        QVERIFY(file->status() != statusBefore);
        const int fileRow = rowOfFile(*window, u"Localizable.strings"_s);
        // The file has its new status at once, but the list may show it later, so this one check
        // waits.
        QTRY_COMPARE(window->fileListModel().index(fileRow, FileListModel::StatusColumn).data().toString(), file->status());
        QVERIFY(window->document().isDocumentEdited());
        QVERIFY(window->window()->isWindowModified());
        QCOMPARE(window->entryPanel().model().index(row, EntryTableModel::TranslationColumn).data().toString(), u"Bonjour"_s);
    }

    void aDoneEntryLeavesTheListWhenDoneEntriesAreHidden()
    {
        // Set before the window is made, so that the window starts with the menu item ticked and
        // the filter on.
        m_desktop->defaults.setValue(qm::settings::ignoreLocalizedWords, true);
        DocumentWindow *window = windowWithExample();
        // Keyboard focus needs an active window; without it the hasFocus() check near the end
        // could not hold.
        QVERIFY(QTest::qWaitForWindowActive(window->window()));
        QVERIFY(window->action(u"actionIgnoreLocalizedWords"_s)->isChecked());
        selectFile(window, u"Localizable.strings"_s);
        QTRY_VERIFY(window->entryPanel().model().rowCount() > 1);
        EntryTableModel &model = window->entryPanel().model();
        QCOMPARE(firstOpenRow(*window), 0); // done entries are not shown
        LocEntry *entry = model.entryAt(0);
        const int rows = model.rowCount();
        window->entryTable()->selectRow(0);
        window->entryField()->setFocus();
        // End moves behind the existing text, so the typed "!" is added to the translation and
        // doesn't replace it.
        QTest::keyClick(window->entryField(), Qt::Key_End);
        QTest::keyClicks(window->entryField(), u"!"_s);
        QVERIFY(entry->isDone());
        // Not while the translator is in it.
        QTest::qWait(300);
        QCOMPARE(model.rowOfEntry(entry), 0);
        QCOMPARE(window->entryPanel().selectedEntry(), entry);
        // Fetched before the move, because the rows shift: once the finished entry is gone, this
        // one stands in row 0 and not in row 1.
        LocEntry *next = model.entryAt(1);
        QTest::keyClick(window->entryField(), Qt::Key_Down, Qt::ControlModifier);
        QTRY_COMPARE(model.rowOfEntry(entry), -1);
        QCOMPARE(model.rowCount(), rows - 1);
        QCOMPARE(window->entryPanel().selectedEntry(), next);
        QVERIFY(window->entryField()->hasFocus());
        QCOMPARE(window->entryField()->toPlainText(), wordText(next->localizedWord()));
        // The whole text of the new entry is selected, so typing replaces it straight away.
        QCOMPARE(window->entryField()->textCursor().selectedText(), window->entryField()->toPlainText());
        // The file still holds the entry.
        QVERIFY(model.file()->allEntries().contains(entry));
    }

    void checkLocalizedMarksAndMovesOn()
    {
        DocumentWindow *window = windowWithExample();
        selectFile(window, u"Localizable.strings"_s);
        QTRY_VERIFY(window->entryPanel().model().rowCount() > 1);
        const int row = firstOpenRow(*window);
        // Moving on needs a row after the open one; on the last row the check for row + 1 below
        // would have nothing to reach.
        QVERIFY(row >= 0 && row + 1 < window->entryPanel().model().rowCount());
        LocEntry *entry = window->entryPanel().model().entryAt(row);
        window->entryTable()->selectRow(row);
        window->action(u"actionCheckLocalized"_s)->trigger();
        QVERIFY(entry->isDone());
        // value(0) gives an invalid index, whose row is -1, while nothing is selected, so the wait
        // goes on where first() would fail on an empty list. The done entry stays in the list
        // here, which is why the next one is row + 1.
        QTRY_COMPARE(window->entryTable()->selectionModel()->selectedRows().value(0).row(), row + 1);
        window->action(u"actionPreviousEntry"_s)->trigger();
        QTRY_COMPARE(window->entryTable()->selectionModel()->selectedRows().value(0).row(), row);
        QCOMPARE(window->action(u"actionCheckLocalized"_s)->shortcut(), QKeySequence(u"Ctrl+Return"_s));
    }

    void searchFiltersEveryFile()
    {
        DocumentWindow *window = windowWithExample();
        QTest::keyClicks(window->searchField(), u"open"_s);
        // Proves that the search removed something. The loop below would also pass if no filter
        // ran and each entry happened to contain "open".
        bool filtered = false;
        QTRY_VERIFY(window->actions().searchText() == u"open"_s);
        for (const std::unique_ptr<LocFile> &file : window->document().files()) {
            // entries() holds what the filter leaves and allEntries() the full list. A file
            // without a match has an empty list here and passes.
            for (const LocEntry *entry : file->entries())
                QVERIFY(entry->entry().contains(u"open"_s, Qt::CaseInsensitive));
            filtered = filtered || file->entries().size() < file->allEntries().size();
        }
        QVERIFY(filtered);
    }

    void deleteInTheFileTableAsksFirst()
    {
        DocumentWindow *window = windowWithExample();
        window->fileTable()->selectRow(0);
        // Waits until the selection in the table has reached the files controller before a key is
        // pressed.
        QTRY_COMPARE(window->filesArrayController().selectionIndexes().size(), 1);
        // Clears the mark left by adding the bundle, so that a cancelled deletion can be seen to
        // leave the document unedited.
        window->document().updateChangeCount(MyDocument::ChangeKind::Cleared);
        window->fileTable()->setFocus();
        QTest::keyClick(window->fileTable(), Qt::Key_Backspace); // no answer: Cancel
        // The question names what it removes.
        QCOMPARE(m_desktop->dialogs.alerts().last().title, u"Remove “Localizable.strings” from the project?"_s);
        QCOMPARE(window->document().files().size(), std::size_t(3));
        QVERIFY(!window->document().isDocumentEdited());
        // Prepared only now, so the first key press above finds no answer. With this one the file
        // goes, and three files become two.
        m_desktop->dialogs.answer(Question::ConfirmDeleteFiles, AlertRequest::DefaultReturn);
        QTest::keyClick(window->fileTable(), Qt::Key_Delete);
        QCOMPARE(window->document().files().size(), std::size_t(2));
        QCOMPARE(window->fileListModel().rowCount(), 2);
        QVERIFY(window->document().isDocumentEdited());
    }

    void aFileDroppedOnTheFileListIsAdded()
    {
        DocumentWindow *window = m_desktop->documents->newDocument();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window->window()));
        const QString strings = m_folder->filePath(u"Dropped.strings"_s);
        const QString text = m_folder->filePath(u"notes.txt"_s);
        QVERIFY(writeFileAtomically(strings, "\"Open\" = \"Open\";\n"));
        QVERIFY(writeFileAtomically(text, "nothing"));
        // Starts as the opposite of the expected result, so the check can't pass on a value that
        // dropUrls() never wrote.
        bool accepted = true;
        dropUrls(window->fileTable()->viewport(), {QUrl::fromLocalFile(text)}, &accepted);
        QVERIFY(!accepted);
        // One usable file is enough for the drop to be accepted. The text file that comes with it
        // is left out, so one file is added and not two.
        dropUrls(window->fileTable()->viewport(), {QUrl::fromLocalFile(strings), QUrl::fromLocalFile(text)}, &accepted);
        QVERIFY(accepted);
        // Checked without waiting: the adding is put off until after the drop has been handled, so
        // the list is still empty at this point.
        QCOMPARE(window->document().files().size(), std::size_t(0)); // 0.1 s later
        QTRY_COMPARE(window->document().files().size(), std::size_t(1));
        QCOMPARE(window->document().files().front()->path(), strings);
        QCOMPARE(window->fileListModel().rowCount(), 1);
    }

    void savingAndReopeningGivesTheSameProject()
    {
        DocumentWindow *window = windowWithExample();
        // Empties the field first; otherwise the typed text would be added to the title that is
        // already there.
        window->titleField()->setText(QString());
        QTest::keyClicks(window->titleField(), u"Sample 2"_s);
        QCOMPARE(window->document().title(), u"Sample 2"_s);
        // Given without an extension: saving appends ".qmproj", and the path, window title and
        // recent documents all use the full name.
        const QString chosen = m_folder->filePath(u"Project"_s);
        m_desktop->dialogs.answer(Question::ChooseSaveLocation, chosen);
        QVERIFY(window->save());
        const QString saved = chosen + u".qmproj"_s;
        QCOMPARE(window->filePath(), saved);
        QVERIFY(!window->window()->isWindowModified());
        QCOMPARE(window->window()->windowTitle(), u"Project.qmproj[*]"_s);
        QCOMPARE(m_desktop->documents->recentDocuments().value(0), saved);

        // Plays a restart: a second controller is made on the same desktop. The first is held
        // until the test ends, because its window is compared with the reopened one below.
        const std::unique_ptr<DocumentController> firstRun = std::move(m_desktop->documents);
        m_desktop->makeDocuments();
        DocumentWindow *reopened = m_desktop->documents->openDocument(saved);
        QVERIFY(reopened);
        QCOMPARE(reopened->document().title(), u"Sample 2"_s);
        QCOMPARE(reopened->titleField()->text(), u"Sample 2"_s);
        QCOMPARE(reopened->document().locLangTo(), window->document().locLangTo());
        QCOMPARE(reopened->languageToPp().selectedTag(), std::optional<int>(3));
        QCOMPARE(reopened->document().files().size(), window->document().files().size());
        // Files and entries are compared position by position, so the saved project has to keep
        // their order as well as their content.
        for (std::size_t i = 0; i < window->document().files().size(); ++i) {
            const LocFile &before = *window->document().files().at(i);
            const LocFile &after = *reopened->document().files().at(i);
            QCOMPARE(after.path(), before.path());
            QCOMPARE(after.allEntries().size(), before.allEntries().size());
            for (qsizetype e = 0; e < before.allEntries().size(); ++e) {
                QCOMPARE(after.allEntries().at(e)->entry(), before.allEntries().at(e)->entry());
                QCOMPARE(after.allEntries().at(e)->isDone(), before.allEntries().at(e)->isDone());
            }
        }
        QVERIFY(!reopened->document().isDocumentEdited());
        // A project that is already open isn't loaded twice: the same window comes back.
        QCOMPARE(m_desktop->documents->openDocument(saved), reopened);

        // A project file dropped on a window opens (once).
        DocumentWindow *untitled = m_desktop->documents->newDocument();
        untitled->show();
        QVERIFY(QTest::qWaitForWindowExposed(untitled->window()));
        // Closed first, since a project that is still open would not add a window. It has no
        // changes, so no question needs an answer.
        reopened->close();
        // Counted after the close and without the windows of the first controller. The untitled
        // window stays, so the dropped project has to bring exactly one more.
        const qsizetype before = m_desktop->documents->windows().size();
        bool accepted = false;
        dropUrls(untitled->window(), {QUrl::fromLocalFile(saved)}, &accepted);
        QVERIFY(accepted);
        QTRY_COMPARE(m_desktop->documents->windows().size(), before + 1);
        QCOMPARE(m_desktop->documents->windows().last()->filePath(), saved);
    }

    void closingWithUnsavedChangesAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("writes");
        // The columns give the button pressed, whether the window then closes, and whether the
        // file is written. Only the save row writes, and only cancel keeps the window.
        QTest::newRow("cancel") << int(AlertRequest::AlternateReturn) << false << false;
        QTest::newRow("don't save") << int(AlertRequest::OtherReturn) << true << false;
        QTest::newRow("save") << int(AlertRequest::DefaultReturn) << true << true;
    }
    void closingWithUnsavedChangesAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, writes);
        // Adding the bundle leaves the document edited, which is what makes the window ask when it
        // closes.
        DocumentWindow *window = windowWithExample();
        QSignalSpy closed(window, &DocumentWindow::closed);
        const QString savePath = m_folder->filePath(u"Closing.qmproj"_s);
        // Prepared for each row, though just the saving one should use it. In the others the file
        // must not exist afterwards.
        m_desktop->dialogs.answer(Question::ChooseSaveLocation, savePath);
        m_desktop->dialogs.answer(Question::ConfirmSaveChanges, answer);
        window->window()->close();
        const AlertRequest question = m_desktop->dialogs.alerts().last();
        QVERIFY(question.title.contains(u"Untitled"_s));
        QCOMPARE(question.defaultButton, u"Save"_s);
        QCOMPARE(question.alternateButton, u"Cancel"_s);
        QCOMPARE(question.otherButton, u"Don’t Save"_s);
        QCOMPARE(closed.size(), closes ? 1 : 0);
        // The window object is read here after it has closed, so closing must not delete it at
        // once.
        QCOMPARE(window->window()->isVisible(), !closes);
        QCOMPARE(QFileInfo::exists(savePath), writes);
        QCOMPARE(m_desktop->documents->windows().contains(window), !closes);
    }

    void closingAnUneditedDocumentAsksNothing()
    {
        DocumentWindow *window = m_desktop->documents->newDocument();
        window->show();
        // The spy has to exist before closeAll(), or the signal would be missed.
        QSignalSpy last(m_desktop->documents.get(), &DocumentController::lastWindowClosed);
        QVERIFY(m_desktop->documents->closeAll());
        QVERIFY(m_desktop->dialogs.alerts().isEmpty());
        QCOMPARE(last.size(), 1);
        // Closing a window also stores its frame in the defaults, even when the document was never
        // edited.
        QVERIFY(!m_desktop->defaults.value(qm::settings::mainWindowFrame).isEmpty());
    }

    void customizedToolbarSurvivesARestart()
    {
        DocumentWindow *window = m_desktop->documents->newDocument();
        QVERIFY(!window->toolbar().actionForIdentifier(u"Delete"_s));
        // The dialog works on its own list of identifiers. The window's toolbar stays as it is
        // until setItemIdentifiers() is called with the result.
        ToolbarCustomizeDialog dialog(window->actions().toolbar(), window->toolbar().itemIdentifiers());
        const QList<QListWidgetItem *> found = dialog.allowedList()->findItems(u"Delete"_s, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        dialog.allowedList()->setCurrentItem(found.first());
        // A new item goes in behind the current one: with row 0 current, "Delete" lands at index
        // 1, as the expected list below has it.
        dialog.placedList()->setCurrentRow(0);
        dialog.addSelected();
        dialog.addSelected(); // placed once only
        dialog.placedList()->setCurrentRow(dialog.itemIdentifiers().indexOf(u"Files"_s));
        dialog.removeSelected();
        QStringList expected = ToolbarModel::toolbarDefaultItemIdentifiers();
        // Follows the same order as the dialog, adding before removing. The list is derived from
        // the defaults, so other default items may change without touching this test.
        expected.insert(1, u"Delete"_s);
        expected.removeAll(u"Files"_s);
        QCOMPARE(dialog.itemIdentifiers(), expected);
        window->toolbar().setItemIdentifiers(dialog.itemIdentifiers());
        QVERIFY(window->toolbar().actionForIdentifier(u"Delete"_s));
        // The item is on the toolbar but disabled, since this project has no file to delete.
        QVERIFY(!window->toolbar().actionForIdentifier(u"Delete"_s)->isEnabled());

        // Another restart with the first controller kept alive, because its window supplies the
        // tool tip for the last comparison. The second window has to get its items from what was
        // stored.
        const std::unique_ptr<DocumentController> firstRun = std::move(m_desktop->documents);
        m_desktop->makeDocuments();
        DocumentWindow *later = m_desktop->documents->newDocument();
        QCOMPARE(later->toolbar().itemIdentifiers(), expected);
        QVERIFY(later->toolbar().toolBar()->findChild<QAction *>(u"toolbarItemDelete"_s));
        QVERIFY(!later->toolbar().actionForIdentifier(u"Files"_s));
        QCOMPARE(later->toolbar().actionForIdentifier(u"Delete"_s)->toolTip(),
                 window->actions().toolbar().itemForItemIdentifier(u"Delete"_s)->toolTip);
    }

    void theFilesItemOpensAndClosesTheDrawer()
    {
        DocumentWindow *window = m_desktop->documents->newDocument();
        window->show();
        // The drawer is open in a new window, so the first trigger hides it and the second brings
        // it back.
        QVERIFY(window->drawer()->isVisible());
        window->toolbar().actionForIdentifier(u"Files"_s)->trigger();
        QVERIFY(!window->drawer()->isVisible());
        window->toolbar().actionForIdentifier(u"Files"_s)->trigger();
        QVERIFY(window->drawer()->isVisible());
    }

    void aLanguageChangeSwitchesTheDictionary()
    {
        DocumentWindow *window = m_desktop->documents->newDocument();
        auto *combo = window->toolbar().toolBar()->findChild<QComboBox *>(u"languageToPp"_s);
        QVERIFY(combo);
        QCOMPARE(combo->currentText(), u"French"_s);
        combo->setFocus();
        // The key goes straight to the combo box, so the window doesn't need to be shown. One step
        // down leads from French, number 3, to German, number 4.
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(window->document().locLangTo(), std::optional<qint64>(4));
        QVERIFY(window->dictController().path().endsWith(u"English-German.strings"_s));
        // Choosing another language changes the project's setting and the dictionary file, but
        // doesn't count as an edit.
        QVERIFY(!window->document().isDocumentEdited());
    }
};

// As the class is declared in this .cpp file, its moc output has to be included after it.
QM_TEST(DocumentWindowTest)
#include "tst_documentwindow.moc"
