/*
 * Checks the toolbar's items and the rules that enable actions, then runs the window's actions on
 * a real document with a scripted user. The enabling rules are asked with plain state values,
 * without a window or a document. In the action tests the file selection decides which file the
 * entry table shows, and the entry selection decides what navigation and marking work on. A file
 * therefore has to be selected before rows can be used. Some effects of marking an entry come
 * later from the event loop, and those tests wait for them instead of checking at once.
 */
#include "dictionary/dictcontroller.h"
#include "document/toolbarmodel.h"
#include "document/windowactions.h"
#include "engine/localizedstrings.h"
#include "engine/locentry.h"
#include "tests/document/flowtesting.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace qm;
using namespace flowtesting;

namespace {

// The tests rely on this order and wording: "Quit" is row 1 and the only entry that the search for
// "qui" finds, and row 2 is the last one.
const QByteArray kThree = "\"Open\" = \"Open\";\n\"Quit\" = \"Quit\";\n\"Save\" = \"Save\";\n";

struct WindowFixture : Fixture {
    WindowFixture()
        : actions(*document, ui, defaults, {u"app"_s})
    {
    }
    // Files added without previous versions: nothing is translated.
    void addStrings(const QStringList &names)
    {
        QStringList paths;
        for (const QString &name : names)
            paths.append(makeFile(path(u"English.lproj/"_s + name), kThree));
        actions.addFiles(paths);
        // Whatever adding the files asked is dropped, so that a test counts only the requests of
        // its own action.
        ui.clearRequests();
    }
    EntryTableModel &entries() { return actions.entryTableModel(); }
    EntrySelection &selection() { return actions.entryTableModel().selection(); }
    // Built after the base's document, scripted user and settings, which its constructor takes,
    // and destroyed before them.
    WindowActions actions;
};

// Picks the focus requests out of the mixed list and keeps their order, so first() and last() mean
// the earliest and the latest one.
QList<ScriptedUserInterface::Focus> focusRequests(const ScriptedUserInterface &ui)
{
    QList<ScriptedUserInterface::Focus> found;
    for (const ScriptedUserInterface::Request &request : ui.requests()) {
        if (const auto *focus = std::get_if<ScriptedUserInterface::Focus>(&request))
            found.append(*focus);
    }
    return found;
}

} // namespace

class ToolbarModelTest : public QObject {
    Q_OBJECT
private slots:
    void itemsAndLists()
    {
        const ToolbarModel toolbar;
        QStringList identifiers;
        for (const ToolbarItem &item : toolbar.items())
            identifiers.append(item.identifier);
        QCOMPARE(identifiers, (QStringList{u"Files"_s, u"AddFile"_s, u"Export"_s, u"ExportAll"_s, u"Delete"_s,
                                           u"LanguageFrom"_s, u"LanguageTo"_s}));
        const ToolbarItem *files = toolbar.itemForItemIdentifier(u"Files"_s);
        QVERIFY(files);
        // Looking an item up twice has to give the same address, not a fresh copy each time.
        QCOMPARE(files, toolbar.itemForItemIdentifier(u"Files"_s));
        QVERIFY(files->targetsDrawer);
        QCOMPARE(files->toolTip, localizedString(u"FilesTooltip"_s));
        QCOMPARE(toolbar.itemForItemIdentifier(u"AddFile"_s)->label, localizedString(u"AddFile"_s));
        QCOMPARE(files->image, u"Drawer.png"_s);
        QCOMPARE(toolbar.itemForItemIdentifier(u"Delete"_s)->image, u"delete.tiff"_s);
        QCOMPARE(toolbar.itemForItemIdentifier(u"Export"_s)->actionId, u"actionExport"_s);
        // The language items hold a view instead of starting an action, hence no action id but a
        // size range: the width may go from 100 to 230 while the height stays at 32.
        QVERIFY(toolbar.itemForItemIdentifier(u"LanguageFrom"_s)->actionId.isEmpty());
        const ToolbarItem *from = toolbar.itemForItemIdentifier(u"LanguageFrom"_s);
        QVERIFY(from->holdsView);
        QCOMPARE(from->minimumSize, QSize(100, 32));
        QCOMPARE(from->maximumSize, QSize(230, 32));
        // An unknown identifier gives a null pointer, so a caller with an identifier from
        // elsewhere has to check the result.
        QVERIFY(!toolbar.itemForItemIdentifier(u"Other"_s));
        QCOMPARE(ToolbarModel::toolbarDefaultItemIdentifiers(),
                 (QStringList{u"LanguageFrom"_s, u"LanguageTo"_s, ToolbarModel::spaceItemIdentifier(), u"AddFile"_s,
                              u"Export"_s, ToolbarModel::flexibleSpaceItemIdentifier(),
                              ToolbarModel::customizeToolbarItemIdentifier(), ToolbarModel::separatorItemIdentifier(),
                              u"Files"_s}));
        const QStringList allowed = ToolbarModel::toolbarAllowedItemIdentifiers();
        // Seven items of the window's own and four more make 11. Only the order of the first seven
        // is fixed here.
        QCOMPARE(allowed.size(), 11);
        QCOMPARE(allowed.mid(0, 7), (QStringList{u"LanguageFrom"_s, u"LanguageTo"_s, u"AddFile"_s, u"Delete"_s, u"Files"_s,
                                                 u"Export"_s, u"ExportAll"_s}));
        // These two are offered when customizing the toolbar but are left out of the default set.
        QVERIFY(!ToolbarModel::toolbarDefaultItemIdentifiers().contains(u"Delete"_s));
        QVERIFY(!ToolbarModel::toolbarDefaultItemIdentifiers().contains(u"ExportAll"_s));
    }

    void validation_data()
    {
        QTest::addColumn<int>("files");
        QTest::newRow("no file") << 0;
        QTest::newRow("one file") << 1;
        QTest::newRow("two files") << 2;
    }
    void validation()
    {
        QFETCH(int, files);
        const ToolbarModel toolbar;
        const QStringList needAFile{u"actionExport"_s, u"actionExportAll"_s, u"actionExportForTranslation"_s,
                                    u"actionImportTranslations"_s, u"actionDeleteFile"_s,
                                    u"actionNextUnfinished"_s, u"actionPreviousUnfinished"_s};
        for (const bool saved : {false, true}) {
            // Only the file count and the saved flag are given. The undo and redo flags keep their
            // defaults, which is why both actions are expected to be disabled in this loop.
            const WindowState state{files, saved};
            for (const QString &identifier : {u"Export"_s, u"ExportAll"_s, u"Delete"_s})
                QCOMPARE(toolbar.validateToolbarItem(identifier, state), files > 0);
            for (const QString &identifier : {u"Files"_s, u"AddFile"_s, u"LanguageFrom"_s, u"LanguageTo"_s,
                                              ToolbarModel::customizeToolbarItemIdentifier()})
                QVERIFY(toolbar.validateToolbarItem(identifier, state));
            // Reverting needs a saved file, Undo and Redo a step to take; every other menu item is enabled.
            for (const WindowAction &action : WindowActionTable::actions()) {
                // The file count is looked at first, then the single exceptions. With no file but
                // a saved project, for example, actionExport is off and actionRevert is on.
                const bool expected = needAFile.contains(action.id)  ? files > 0
                                      : action.id == u"actionRevert" ? saved
                                      : action.id == u"actionUndo"   ? false
                                      : action.id == u"actionRedo"   ? false
                                                                     : true;
                QVERIFY2(action.isEnabled(state) == expected, qPrintable(action.id));
            }
        }
        // One flag at a time, so that an action reading the other one's flag would be noticed.
        const WindowState undoable{files, false, true, false};
        QVERIFY(WindowActionTable::action(u"actionUndo"_s)->isEnabled(undoable));
        QVERIFY(!WindowActionTable::action(u"actionRedo"_s)->isEnabled(undoable));
        const WindowState redoable{files, false, false, true};
        QVERIFY(WindowActionTable::action(u"actionRedo"_s)->isEnabled(redoable));
    }
};

class WindowActionsTest : public QObject {
    Q_OBJECT
private slots:
    void entryListFollowsTheSelectedFile()
    {
        WindowFixture f;
        f.addStrings({u"a.strings"_s, u"b.strings"_s});
        QCOMPARE(f.actions.filesArrayController().content().size(), 2);
        // Adding files may or may not select one. Either is accepted, as long as rows appear only
        // with exactly one file selected.
        QVERIFY(f.entries().rowCount() == 0 || f.actions.selectedFiles().size() == 1);
        f.actions.filesArrayController().setSelectionIndex(0);
        QCOMPARE(f.entries().rowCount(), 3);
        QCOMPARE(f.entries().file(), f.document->files().at(0).get());
        // With two files selected there is no single file to show, so the table is emptied instead
        // of mixing their entries.
        f.actions.filesArrayController().setSelectionIndexes({0, 1});
        QCOMPARE(f.entries().rowCount(), 0);
    }

    void navigationFocusesTheEditor()
    {
        WindowFixture f;
        f.addStrings({u"a.strings"_s});
        f.actions.filesArrayController().setSelectionIndex(0);
        EntrySelection &entries = f.selection();
        entries.selectRow(0);
        // Two steps lead from row 0 to row 2, the last one, where selectNext stays put without
        // wrapping round. One step back gives row 1. All four calls ask for the focus, including
        // the one that could not move.
        f.actions.nextEntry();
        f.actions.nextEntry();
        QCOMPARE(entries.selectedRowNumbers(), QList<int>{2});
        f.actions.selectNext();
        QCOMPARE(entries.selectedRowNumbers(), QList<int>{2});
        f.actions.previousEntry();
        QCOMPARE(entries.selectedRowNumbers(), QList<int>{1});
        QCOMPARE(focusRequests(f.ui).size(), 4);
        QVERIFY(!focusRequests(f.ui).first().selectAll);
    }

    void checkLocalizedMarksTheSelectionAndMovesOn()
    {
        WindowFixture f;
        f.addStrings({u"a.strings"_s});
        f.actions.filesArrayController().setSelectionIndex(0);
        f.selection().selectRows({0, 1});
        // Marking entries as done must leave the edited state as it was, whatever adding the files
        // made of it, so the state is compared with itself and not with a fixed value.
        const bool editedBefore = f.document->isDocumentEdited();
        f.actions.checkLocalized();
        QVERIFY(f.entries().entryAt(0)->isDone());
        QVERIFY(f.entries().entryAt(1)->isDone());
        QVERIFY(!f.entries().entryAt(2)->isDone());
        // The selection moves on from the marked rows 0 and 1 to the next row, 2.
        QCOMPARE(f.selection().selectedRowNumbers(), QList<int>{2});
        QCOMPARE(f.document->isDocumentEdited(), editedBefore);
        // Cleared first, so that the edited state checked next can only come from switchButton.
        f.document->updateChangeCount(MyDocument::ChangeKind::Cleared);
        f.actions.switchButton();
        QVERIFY(f.document->isDocumentEdited());
    }

    void delayedRemovalWithOneFileSelected()
    {
        WindowFixture f;
        // With this setting on, an entry marked as done leaves the list, though not at once: the
        // removal waits for the event loop.
        f.defaults.setValue(qm::settings::ignoreLocalizedWords, true);
        f.addStrings({u"a.strings"_s, u"b.strings"_s});
        f.actions.filesArrayController().setSelectionIndex(0);
        // Taken before the removal, when row 0 still is this entry. The pointer is used again
        // afterwards to show that the entry no longer has a row.
        LocEntry *first = f.entries().entryAt(0);
        f.selection().selectRow(0);
        f.actions.checkLocalized();
        // Still shown until the delayed call has run.
        QCOMPARE(f.entries().rowCount(), 3);
        QTRY_COMPARE(f.entries().rowCount(), 2);
        QCOMPARE(f.entries().rowOfEntry(first), -1);
        // The row that took its place is selected.
        QCOMPARE(f.selection().selectedEntry(), f.entries().entryAt(0));
        const LocFile &file = *f.document->files().at(0);
        // The filtered list shrinks to 2 while the file still holds all 3 entries: the entry is
        // hidden, not deleted.
        QCOMPARE(file.entries().size(), 2);
        QCOMPARE(file.allEntries().size(), 3);
        // After a removal the text of the new entry is selected as well, unlike the plain
        // navigation above, which only moves the focus.
        QVERIFY(focusRequests(f.ui).last().selectAll);
    }

    void noRemovalWithTwoFilesSelected()
    {
        WindowFixture f;
        f.defaults.setValue(qm::settings::ignoreLocalizedWords, true);
        f.addStrings({u"a.strings"_s, u"b.strings"_s});
        f.actions.filesArrayController().setSelectionIndexes({0, 1});
        // Taken from the document, because the entry table is empty while two files are selected.
        LocEntry *entry = f.document->files().at(0)->entries().at(0);
        entry->setCheck(true);
        bool waited = false;
        // An event that must not happen cannot be waited for, so a timer keeps the event loop
        // running for 300 ms to give a delayed removal time to show.
        QTimer::singleShot(300, [&] { waited = true; });
        QTRY_VERIFY(waited);
        QCOMPARE(f.document->files().at(0)->entries().size(), 3);
        QVERIFY(focusRequests(f.ui).isEmpty());
    }

    void fileTableRedrawsOncePerTurn()
    {
        WindowFixture f;
        f.addStrings({u"a.strings"_s});
        QSignalSpy reloads(&f.actions, &WindowActions::fileTableReloadRequested);
        for (LocEntry *entry : f.document->files().at(0)->allEntries())
            entry->setCheck(true);
        // Three entries have changed, yet nothing has been sent so far: the redraw is put off
        // until the event loop runs, and the three requests become one signal. The extra pass
        // further down would bring out a second.
        QCOMPARE(reloads.count(), 0);
        QTRY_COMPARE(reloads.count(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(reloads.count(), 1);
    }

    void searchFiltersEveryFile()
    {
        WindowFixture f;
        f.addStrings({u"a.strings"_s, u"b.strings"_s});
        // The search ignores case and covers files that are not selected, leaving only "Quit" out
        // of the three entries in each.
        f.actions.search(u"qui"_s);
        for (const auto &file : f.document->files())
            QCOMPARE(file->entries().size(), 1);
        // Index 1 of the unfiltered list is "Quit", the very entry the search shows. Once done
        // entries are hidden too, the first file has nothing left and the second keeps its one
        // match.
        f.document->files().at(0)->allEntries().at(1)->setCheck(true);
        // Switching the filter refilters with the same text.
        f.defaults.setValue(qm::settings::ignoreLocalizedWords, true);
        QCOMPARE(f.document->files().at(0)->entries().size(), 0);
        QCOMPARE(f.document->files().at(1)->entries().size(), 1);
        // An empty text ends the search but not the hiding of done entries. The second file has
        // none of those, so all 3 come back.
        f.actions.search(QString());
        QCOMPARE(f.document->files().at(1)->entries().size(), 3);
    }

    void deleteCurrentFile_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("confirmed") << int(AlertRequest::DefaultReturn);
        QTest::newRow("cancelled") << int(AlertRequest::AlternateReturn);
    }
    void deleteCurrentFile()
    {
        QFETCH(int, answer);
        WindowFixture f;
        f.addStrings({u"a.strings"_s, u"b.strings"_s, u"c.strings"_s});
        f.document->updateChangeCount(MyDocument::ChangeKind::Cleared);
        // Two files that are not neighbours: once the first is gone the third moves from index 2
        // to 1, and still exactly "b.strings" has to remain.
        f.actions.filesArrayController().setSelectionIndexes({0, 2});
        f.ui.answer(Question::ConfirmDeleteFiles, answer);
        f.actions.deleteCurrentFile();
        const QList<AlertRequest> alerts = f.ui.alerts();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first().title, u"Remove 2 files from the project?"_s);
        QVERIFY2(alerts.first().message.contains(u"cannot be undone"_s), qPrintable(alerts.first().message));
        QCOMPARE(alerts.first().defaultButton, u"Remove"_s);
        QCOMPARE(alerts.first().alternateButton, u"Cancel"_s);
        QVERIFY(alerts.first().sheet);
        const bool confirmed = answer == AlertRequest::DefaultReturn;
        QCOMPARE(fileNames(*f.document),
                 confirmed ? QStringList{u"b.strings"_s} : (QStringList{u"a.strings"_s, u"b.strings"_s, u"c.strings"_s}));
        QCOMPARE(f.document->isDocumentEdited(), confirmed);
        QCOMPARE(f.actions.filesArrayController().content().size(), confirmed ? 1 : 3);
    }

    void addNewFileUsesASheet()
    {
        WindowFixture f;
        const QString a = makeFile(f.path(u"x/a.strings"_s), kThree);
        f.ui.answer(Question::ChooseFilesToAdd, QStringList{a});
        f.actions.perform(u"actionAddFile"_s);
        QCOMPARE(fileNames(*f.document), QStringList{u"a.strings"_s});
        const OpenPanelRequest panel = f.ui.openPanels().first();
        QVERIFY(panel.sheet);
        QVERIFY(panel.allowsMultipleSelection);
        QVERIFY(!panel.canChooseDirectories);
        QCOMPARE(panel.allowedExtensions, (QStringList{u"strings"_s, u"nib"_s, u"xib"_s, u"storyboard"_s, u"plist"_s, u"xcstrings"_s, u"stringsdict"_s, u"app"_s}));
        // Cancelling adds nothing and asks nothing more.
        f.ui.clearRequests();
        // The one scripted answer went to the first panel, so this one finds none and ends as if
        // cancelled.
        f.actions.addNewFile();
        QCOMPARE(f.ui.requests().size(), 1);
        QCOMPARE(f.document->files().size(), size_t(1));
    }

    void exportUsesTheSelectionExportAllEveryFile()
    {
        WindowFixture f;
        f.addStrings({u"a.strings"_s, u"b.strings"_s});
        const QString out = makeFolder(f.path(u"Out"_s));
        // As long as no file is selected, the export ends before its panel: no folder in the
        // report and no question on record.
        QVERIFY(!f.actions.makeLocalizedFilesAction().folder);
        QVERIFY(f.ui.openPanels().isEmpty());
        f.actions.filesArrayController().setSelectionIndex(1);
        f.ui.answer(Question::ChooseExportFolder, out);
        QCOMPARE(f.actions.makeLocalizedFilesAction().written, 1);
        QVERIFY(QFileInfo::exists(out + u"/b.strings"_s));
        QVERIFY(!QFileInfo::exists(out + u"/a.strings"_s));
        // A folder of its own, so that "a.strings" found in it can only come from this second
        // export.
        const QString all = makeFolder(f.path(u"All"_s));
        f.ui.answer(Question::ChooseExportFolder, all);
        QCOMPARE(f.actions.makeAllLocalizedFilesAction().written, 2);
        QVERIFY(QFileInfo::exists(all + u"/a.strings"_s));
    }

    void languageActionsAndDictionaryBrowser()
    {
        WindowFixture f;
        QStringList asked;
        // The callback gets the names of the two languages, the original one first and the target
        // second.
        f.actions.setDictionaryBrowserRequest([&](const QString &base, const QString &target) { asked << base << target; });
        f.actions.showDictionaryBrowser();
        QCOMPARE(asked, (QStringList{u"English"_s, u"Japanese"_s}));
        DictController panel;
        f.document->setDictController(&panel);
        // The dictionary's file name is made of both languages, so each change replaces only its
        // own half: 3 turns English-Japanese into English-French, then 4 as the original makes it
        // German-French.
        f.actions.changeTargetLanguage(3);
        QCOMPARE(f.document->locLangTo(), std::optional<qint64>(3));
        QVERIFY(panel.path().endsWith(u"English-French.strings"_s));
        f.actions.changeOriginalLanguage(4);
        QCOMPARE(f.document->locLangFrom(), std::optional<qint64>(4));
        QVERIFY(panel.path().endsWith(u"German-French.strings"_s));
    }

    // The panel follows the document's languages however they change, not only through the pop-ups.
    void theDictionaryPanelFollowsTheDocumentsLanguages()
    {
        WindowFixture f;
        DictController panel;
        f.document->setDictController(&panel);
        const QString french = f.path(u"french.qmproj"_s);
        f.document->setLocLangTo(3);
        QVERIFY(panel.path().endsWith(u"English-French.strings"_s));
        // The file keeps English and French. Both languages are changed afterwards, so reading it
        // back has to move the panel on both sides.
        QVERIFY(f.document->writeToFile(french));
        f.document->setLocLangFrom(4);
        f.document->setLocLangTo(2);
        QVERIFY(panel.path().endsWith(u"German-Japanese.strings"_s));
        // Reading the project back, as a revert does.
        QVERIFY(f.document->readFromFile(french));
        QVERIFY(panel.path().endsWith(u"English-French.strings"_s));
    }

    void rowMovesReorderTheDocument()
    {
        WindowFixture f;
        f.addStrings({u"a.strings"_s, u"b.strings"_s, u"c.strings"_s});
        f.actions.filesArrayController().setSelectionIndex(2);
        // Moving row 2 to row 0 shifts the other two down: a, b, c becomes c, a, b. The selection
        // stays with the moved file, not with the index it had.
        QVERIFY(f.actions.filesArrayController().moveDataFromTo(2, 0));
        QCOMPARE(fileNames(*f.document), (QStringList{u"c.strings"_s, u"a.strings"_s, u"b.strings"_s}));
        QCOMPARE(f.actions.selectedFiles().first()->fileName(), u"c.strings"_s);
    }
};

// The include after these lines has to come last: it holds the generated code for the Q_OBJECT
// classes defined here, which needs their full definitions.
QM_TEST(ToolbarModelTest)
QM_TEST(WindowActionsTest)
#include "tst_windowactions.moc"
