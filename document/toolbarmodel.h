#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace qm {

struct WindowState;

// The document window's toolbar as data: its items and which may be placed and which show by default.
// An item performs an action of the window's action table and is enabled when that action is.
struct ToolbarItem {
    QString identifier;
    QString label; // also the palette label
    QString toolTip;
    QString image;              // a named image resource; empty for an item that holds a view
    QString actionId;           // empty for an item that holds a view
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

    // Whether the item's action is enabled in this state; an item without an action always is.
    bool validateToolbarItem(const QString &identifier, const WindowState &state) const;

private:
    QList<ToolbarItem> m_items;
};

} // namespace qm
