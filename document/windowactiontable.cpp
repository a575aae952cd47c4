/*
 * Describes a document window's commands as data: a list of actions with their texts, shortcuts,
 * handlers and enabling tests, and a list of menus that refer to those actions by id. Both lists
 * are built on first use and stay constant, so the pointers the lookups return remain valid while
 * the program runs. A handler is given the WindowActions to work on and calls it directly, passes
 * its document to an exchange function, or requests a WindowCommand from it. Enabling is separate:
 * a predicate reads a WindowState and changes nothing. A new action needs an entry in the first
 * list and, to appear in a menu, its id in the second.
 */
#include "document/windowactiontable.h"

#include "document/exchangeflow.h"
#include "document/windowactions.h"

using namespace Qt::StringLiterals;

namespace qm {

namespace {

using Handler = std::function<void(WindowActions &)>;
using Predicate = std::function<bool(const WindowState &)>;

Handler request(WindowCommand command)
{
    // Captured by value: the handler lives on in the static table after this call has returned, so
    // a reference to the parameter would dangle.
    return [command](WindowActions &actions) { actions.requestWindowCommand(command); };
}

// Shared by the export, import, delete and unfinished-entry actions: a fileCount of 0 disables
// them, 1 or more enables them.
bool hasFiles(const WindowState &state)
{
    return state.fileCount > 0;
}

// Revert needs a file to go back to, so it stays disabled for a document that was neither read
// from nor saved to one.
bool hasProjectFile(const WindowState &state)
{
    return state.hasProjectFile;
}

bool canUndo(const WindowState &state)
{
    return state.canUndo;
}

bool canRedo(const WindowState &state)
{
    return state.canRedo;
}

// Makes an action that runs something when triggered. Without enabledWhen the predicate is an
// empty function, which isEnabled() takes as always enabled: with a fileCount of 0, Save stays
// available while Export does not.
WindowAction item(const QString &id, const QString &textKey, const QString &shortcut, Handler handler,
                  Predicate enabledWhen = {})
{
    // The values are matched to WindowAction's members by position, so a member added or moved
    // there must be followed here and in switchItem(). The false is checkable.
    return {id, textKey, shortcut, false, std::move(handler), std::move(enabledWhen)};
}

// A switch carries an empty handler. Code that triggers actions must test for that first, because
// calling an empty std::function throws std::bad_function_call.
WindowAction switchItem(const QString &id, const QString &textKey, const QString &shortcut = {})
{
    return {id, textKey, shortcut, true, {}, {}};
}

} // namespace

const QList<WindowAction> &WindowActionTable::actions()
{
    // Initialised once, on the first call. The ids are repeated in menus(), so renaming one here
    // alone leaves a menu item for which action() returns null. Ids must stay distinct because the
    // lookup stops at the first match, and shortcuts because Qt treats a key sequence shared by
    // two enabled actions as ambiguous.
    static const QList<WindowAction> table = {
        item(u"actionNew"_s, u"New"_s, u"Ctrl+N"_s, request(WindowCommand::NewDocument)),
        item(u"actionOpen"_s, u"Open…"_s, u"Ctrl+O"_s, request(WindowCommand::OpenDocument)),
        item(u"actionClose"_s, u"Close"_s, u"Ctrl+W"_s, request(WindowCommand::Close)),
        item(u"actionSave"_s, u"Save"_s, u"Ctrl+S"_s, request(WindowCommand::Save)),
        item(u"actionSaveAs"_s, u"Save As…"_s, u"Ctrl+Shift+S"_s, request(WindowCommand::SaveAs)),
        item(u"actionRevert"_s, u"Revert to Saved"_s, {}, request(WindowCommand::Revert), hasProjectFile),
        item(u"actionAddFile"_s, u"Add File…"_s, u"Ctrl+Shift+A"_s, [](WindowActions &actions) { actions.addNewFile(); }),
        item(
            u"actionExport"_s, u"Export…"_s, u"Ctrl+E"_s, [](WindowActions &actions) { actions.makeLocalizedFilesAction(); },
            hasFiles),
        item(
            u"actionExportAll"_s, u"Export All…"_s, u"Ctrl+Shift+E"_s,
            [](WindowActions &actions) { actions.makeAllLocalizedFilesAction(); }, hasFiles),
        item(
            u"actionExportForTranslation"_s, u"Export for Translation…"_s, {},
            [](WindowActions &actions) { exportForTranslation(actions.document(), actions.userInterface()); }, hasFiles),
        item(
            u"actionImportTranslations"_s, u"Import Translations…"_s, {},
            [](WindowActions &actions) { importTranslations(actions.document(), actions.userInterface()); }, hasFiles),
        item(
            u"actionDeleteFile"_s, u"Delete File…"_s, {}, [](WindowActions &actions) { actions.deleteCurrentFile(); },
            hasFiles),
        item(u"actionPreferences"_s, u"Preferences…"_s, u"Ctrl+,"_s, request(WindowCommand::Preferences)),
        item(u"actionQuit"_s, u"Quit Quillmere"_s, u"Ctrl+Q"_s, request(WindowCommand::Quit)),
        item(
            u"actionUndo"_s, u"Undo"_s, u"Ctrl+Z"_s, [](WindowActions &actions) { actions.undo(); }, canUndo),
        item(
            u"actionRedo"_s, u"Redo"_s, u"Ctrl+Shift+Z"_s, [](WindowActions &actions) { actions.redo(); }, canRedo),
        item(u"actionCut"_s, u"Cut"_s, u"Ctrl+X"_s, [](WindowActions &actions) { actions.editFocusedText("cut"); }),
        item(u"actionCopy"_s, u"Copy"_s, u"Ctrl+C"_s, [](WindowActions &actions) { actions.editFocusedText("copy"); }),
        item(u"actionPaste"_s, u"Paste"_s, u"Ctrl+V"_s, [](WindowActions &actions) { actions.editFocusedText("paste"); }),
        item(u"actionSelectAll"_s, u"Select All"_s, u"Ctrl+A"_s,
             [](WindowActions &actions) { actions.editFocusedText("selectAll"); }),
        item(u"actionNextEntry"_s, u"Next Entry"_s, u"Ctrl+Down"_s, [](WindowActions &actions) { actions.nextEntry(); }),
        item(u"actionPreviousEntry"_s, u"Previous Entry"_s, u"Ctrl+Up"_s, [](WindowActions &actions) { actions.previousEntry(); }),
        item(u"actionCheckLocalized"_s, u"Mark Done and Next"_s, u"Ctrl+Return"_s,
             [](WindowActions &actions) { actions.checkLocalized(); }),
        item(
            u"actionNextUnfinished"_s, u"Next Unfinished Entry"_s, u"Ctrl+Shift+Down"_s,
            [](WindowActions &actions) { actions.nextUnfinishedEntry(); }, hasFiles),
        item(
            u"actionPreviousUnfinished"_s, u"Previous Unfinished Entry"_s, u"Ctrl+Shift+Up"_s,
            [](WindowActions &actions) { actions.previousUnfinishedEntry(); }, hasFiles),
        item(u"actionCopyBaseText"_s, u"Copy Base Text to Translation"_s, u"Ctrl+B"_s,
             [](WindowActions &actions) { actions.copyBaseText(); }),
        item(u"actionFind"_s, u"Find"_s, u"Ctrl+F"_s, request(WindowCommand::Find)),
        item(u"actionToggleFiles"_s, u"Files"_s, u"Ctrl+Shift+L"_s, request(WindowCommand::ToggleFiles)),
        item(u"actionToggleDictionary"_s, u"Dictionary Panel"_s, u"Ctrl+Shift+D"_s, request(WindowCommand::ToggleDictionaryPanel)),
        switchItem(u"actionIgnoreEmptyWords"_s, u"Hide Empty Entries"_s),
        switchItem(u"actionIgnoreLocalizedWords"_s, u"Hide Done Entries"_s, u"Ctrl+Shift+H"_s),
        switchItem(u"actionContinuousSpellChecking"_s, u"Check Spelling While Typing"_s),
        item(u"actionCustomizeToolbar"_s, u"Customize Toolbar…"_s, {}, request(WindowCommand::CustomizeToolbar)),
        item(u"actionShowDictionaryBrowser"_s, u"Dictionary Browser"_s, u"Ctrl+Shift+B"_s,
             [](WindowActions &actions) { actions.showDictionaryBrowser(); }),
    };
    return table;
}

const WindowAction *WindowActionTable::action(const QString &id)
{
    // Bound by reference, so the address returned is that of the list's own element; a loop
    // variable held by value would be gone once the function returns.
    for (const WindowAction &action : actions()) {
        if (action.id == id)
            return &action;
    }
    // Also the answer for separatorId() and for a submenu such as menuOpenRecent, so null does not
    // by itself mean that a menu's item is wrong.
    return nullptr;
}

const QList<WindowMenu> &WindowActionTable::menus()
{
    // The same string callers get from separatorId(), which lets them recognise a separator by
    // comparing ids.
    const QString separator = separatorId();
    // Items are plain strings that nothing here checks against actions(). The mnemonics differ
    // from one another: E opens Edit, so Entry uses N.
    static const QList<WindowMenu> table = {
        {u"menuFile"_s,
         u"File"_s,
         {u"actionNew"_s, u"actionOpen"_s, u"menuOpenRecent"_s, u"actionClose"_s, separator, u"actionSave"_s, u"actionSaveAs"_s,
          u"actionRevert"_s, separator, u"actionAddFile"_s, u"actionExport"_s, u"actionExportAll"_s, separator, u"actionExportForTranslation"_s, u"actionImportTranslations"_s, separator, u"actionDeleteFile"_s,
          separator, u"actionPreferences"_s, separator, u"actionQuit"_s},
         u'F'},
        {u"menuEdit"_s,
         u"Edit"_s,
         {u"actionUndo"_s, u"actionRedo"_s, separator, u"actionCut"_s, u"actionCopy"_s, u"actionPaste"_s,
          u"actionSelectAll"_s},
         u'E'},
        {u"menuEntry"_s,
         u"Entry"_s,
         {u"actionNextEntry"_s, u"actionPreviousEntry"_s, u"actionCheckLocalized"_s, separator, u"actionNextUnfinished"_s,
          u"actionPreviousUnfinished"_s, separator, u"actionCopyBaseText"_s, separator, u"actionFind"_s},
         u'N'},
        {u"menuView"_s,
         u"View"_s,
         {u"actionToggleFiles"_s, u"actionToggleDictionary"_s, separator, u"actionIgnoreEmptyWords"_s,
          u"actionIgnoreLocalizedWords"_s, u"actionContinuousSpellChecking"_s, separator, u"actionCustomizeToolbar"_s},
         u'V'},
        {u"menuDictionary"_s, u"Dictionary"_s, {u"actionShowDictionaryBrowser"_s}, u'D'},
        // Filled with the recent documents each time it opens.
        {u"menuOpenRecent"_s, u"Open Recent"_s, {}, u'R'},
    };
    return table;
}

const WindowMenu *WindowActionTable::menu(const QString &id)
{
    for (const WindowMenu &menu : menus()) {
        if (menu.id == id)
            return &menu;
    }
    return nullptr;
}

// Leaves out menuOpenRecent, which is in menus() but is reached as an item of menuFile. A new
// top-level menu has to be added both here and to menus(), in the same order.
QStringList WindowActionTable::menuBarIds()
{
    return {u"menuFile"_s, u"menuEdit"_s, u"menuEntry"_s, u"menuView"_s, u"menuDictionary"_s};
}

} // namespace qm
