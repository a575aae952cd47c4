#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace qm {

class WindowActions;

// What the enabling of a document window's actions depends on.
struct WindowState {
    qsizetype fileCount = 0;
    bool hasProjectFile = false; // the document was read from or saved to a file
    bool canUndo = false;
    bool canRedo = false;
};

// The commands of a document window that its widgets carry out (the document's own actions are
// performed by WindowActions itself).
enum class WindowCommand {
    NewDocument,
    OpenDocument,
    Close,
    Save,
    SaveAs,
    Revert,
    Preferences,
    Quit,
    Find,
    ToggleFiles,
    ToggleDictionaryPanel,
    CustomizeToolbar
};

// One action of the document window's menus and toolbar.
struct WindowAction {
    QString id;       // also the object name of its menu item
    QString textKey;  // the English text, its key in the string table
    QString shortcut; // in the portable form of a key sequence; empty for none
    // Switches show a state that the window binds (a setting, the document's spell checking).
    bool checkable = false;
    // None for a switch; it toggles through its binding.
    std::function<void(WindowActions &)> handler;
    // None for an action that is always enabled.
    std::function<bool(const WindowState &)> enabledWhen;

    bool isEnabled(const WindowState &state) const { return !enabledWhen || enabledWhen(state); }
};

// A menu: its object name, its title's key in the string table, its items in order, each an
// action id, the id of another menu of the table (a submenu) or separatorId(), and the letter that
// opens it with Alt (underlined in the title, in whatever language the title is).
struct WindowMenu {
    QString id;
    QString titleKey;
    QStringList items;
    QChar mnemonic;
};

class WindowActionTable {
public:
    static QString separatorId() { return QStringLiteral("separator"); }

    static const QList<WindowAction> &actions();
    // Null for an id the table does not know.
    static const WindowAction *action(const QString &id);
    // The menu bar's menus in order, then the submenus they name.
    static const QList<WindowMenu> &menus();
    static const WindowMenu *menu(const QString &id);
    static QStringList menuBarIds();
};

} // namespace qm
