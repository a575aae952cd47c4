#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace qm {

// The document window's toolbar as data: its items, which may be placed and which show by default,
// and when each is enabled. Views build their toolbar from it; actions are performed by WindowActions.
struct ToolbarItem {
    enum class Action {
        None,
        ToggleDrawer,
        AddNewFile,
        Export,
        ExportAll,
        DeleteFile
    };

    QString identifier;
    QString label; // also the palette label
    QString toolTip;
    QString image; // a named image resource; empty for an item that holds a view
    Action action = Action::None;
    bool targetsDrawer = false; // else the document
    bool holdsView = false;     // the language pop-ups
    QSize minimumSize;
    QSize maximumSize;
};

class ToolbarModel {
public:
    static QString toolbarIdentifier() { return QStringLiteral("MyToolbar"); }
    static QString spaceItemIdentifier() { return QStringLiteral("NSToolbarSpaceItem"); }
    static QString flexibleSpaceItemIdentifier() { return QStringLiteral("NSToolbarFlexibleSpaceItem"); }
    static QString separatorItemIdentifier() { return QStringLiteral("NSToolbarSeparatorItem"); }
    static QString customizeToolbarItemIdentifier() { return QStringLiteral("NSToolbarCustomizeToolbarItem"); }
    // Icon and label.
    static constexpr int displayMode = 1;

    // `makeMyToolBarItems`: the seven items in their order, texts localized.
    ToolbarModel();

    const QList<ToolbarItem> &items() const { return m_items; }
    // The same item for an identifier every time; null for one the toolbar does not know.
    const ToolbarItem *itemForItemIdentifier(const QString &identifier) const;
    static QStringList toolbarDefaultItemIdentifiers();
    static QStringList toolbarAllowedItemIdentifiers();

    // "Export", "ExportAll" and "Delete" need a file; every other item is enabled.
    static bool validateToolbarItem(const QString &identifier, qsizetype fileCount);
    // Menu items tagged 302 to 304 need a file; every other item is enabled.
    static bool validateMenuItem(int tag, qsizetype fileCount);

private:
    QList<ToolbarItem> m_items;
};

} // namespace qm
