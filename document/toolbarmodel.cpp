/*
 * Builds the toolbar's items once, in the constructor, and finds them again by identifier. The
 * identifier is also the key for the localized label and tool tip. Whether an item is enabled is
 * not stored: validateToolbarItem() goes from the identifier to the item, then to its action in
 * the window's table, and lets that action judge the state.
 */
#include "document/toolbarmodel.h"

#include "document/windowactiontable.h"
#include "engine/localizedstrings.h"

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// For AddFile the label is looked up as "AddFile" and the tool tip as "AddFileTooltip".
ToolbarItem actionItem(const QString &identifier, const QString &image, const QString &actionId)
{
    ToolbarItem item;
    item.identifier = identifier;
    item.label = localizedString(identifier);
    item.toolTip = localizedString(identifier + u"Tooltip"_s);
    item.image = image;
    item.actionId = actionId;
    return item;
}

ToolbarItem viewItem(const QString &identifier)
{
    ToolbarItem item = actionItem(identifier, {}, {});
    item.holdsView = true;
    // Both sizes give the height 32, so only the width can vary, from 100 to 230.
    item.minimumSize = QSize(100, 32);
    item.maximumSize = QSize(230, 32);
    return item;
}

} // namespace

ToolbarModel::ToolbarModel()
{
    ToolbarItem files = actionItem(u"Files"_s, u"Drawer.png"_s, u"actionToggleFiles"_s);
    files.targetsDrawer = true;
    m_items = {
        files,
        actionItem(u"AddFile"_s, u"AddFile.png"_s, u"actionAddFile"_s),
        actionItem(u"Export"_s, u"Export.png"_s, u"actionExport"_s),
        actionItem(u"ExportAll"_s, u"ExportAll.png"_s, u"actionExportAll"_s),
        actionItem(u"Delete"_s, u"delete.tiff"_s, u"actionDeleteFile"_s),
        viewItem(u"LanguageFrom"_s),
        viewItem(u"LanguageTo"_s),
    };
}

// The pointer leads into m_items, which no method changes after construction, so it must not
// outlive the model.
const ToolbarItem *ToolbarModel::itemForItemIdentifier(const QString &identifier) const
{
    for (const ToolbarItem &item : m_items) {
        if (item.identifier == identifier)
            return &item;
    }
    return nullptr;
}

QStringList ToolbarModel::toolbarDefaultItemIdentifiers()
{
    return {u"LanguageFrom"_s, u"LanguageTo"_s, spaceItemIdentifier(),
            u"AddFile"_s, u"Export"_s, flexibleSpaceItemIdentifier(),
            customizeToolbarItemIdentifier(), separatorItemIdentifier(), u"Files"_s};
}

QStringList ToolbarModel::toolbarAllowedItemIdentifiers()
{
    // Adds Delete and ExportAll to what the default list holds. ToolbarConfiguration filters by
    // this list, so an identifier missing here cannot stay in a user's layout.
    return {u"LanguageFrom"_s, u"LanguageTo"_s, u"AddFile"_s,
            u"Delete"_s, u"Files"_s, u"Export"_s,
            u"ExportAll"_s, customizeToolbarItemIdentifier(), separatorItemIdentifier(),
            spaceItemIdentifier(), flexibleSpaceItemIdentifier()};
}

bool ToolbarModel::validateToolbarItem(const QString &identifier, const WindowState &state) const
{
    const ToolbarItem *item = itemForItemIdentifier(identifier);
    const WindowAction *action = item ? WindowActionTable::action(item->actionId) : nullptr;
    // Spaces and separators have no entry in m_items, so they come here without an action and
    // count as enabled.
    return !action || action->isEnabled(state);
}

} // namespace qm
