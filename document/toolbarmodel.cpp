#include "document/toolbarmodel.h"

#include "engine/localizedstrings.h"

using namespace Qt::StringLiterals;

namespace qm {

namespace {

ToolbarItem actionItem(const QString &identifier, const QString &image, ToolbarItem::Action action)
{
    ToolbarItem item;
    item.identifier = identifier;
    item.label = localizedString(identifier);
    item.toolTip = localizedString(identifier + u"Tooltip"_s);
    item.image = image;
    item.action = action;
    return item;
}

ToolbarItem viewItem(const QString &identifier)
{
    ToolbarItem item = actionItem(identifier, {}, ToolbarItem::Action::None);
    item.holdsView = true;
    item.minimumSize = QSize(100, 32);
    item.maximumSize = QSize(230, 32);
    return item;
}

} // namespace

ToolbarModel::ToolbarModel()
{
    ToolbarItem files = actionItem(u"Files"_s, u"Drawer.png"_s, ToolbarItem::Action::ToggleDrawer);
    files.targetsDrawer = true;
    m_items = {
        files,
        actionItem(u"AddFile"_s, u"AddFile.png"_s, ToolbarItem::Action::AddNewFile),
        actionItem(u"Export"_s, u"Export.png"_s, ToolbarItem::Action::Export),
        actionItem(u"ExportAll"_s, u"ExportAll.png"_s, ToolbarItem::Action::ExportAll),
        actionItem(u"Delete"_s, u"delete.tiff"_s, ToolbarItem::Action::DeleteFile),
        viewItem(u"LanguageFrom"_s),
        viewItem(u"LanguageTo"_s),
    };
}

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
    return {u"LanguageFrom"_s, u"LanguageTo"_s, u"AddFile"_s,
            u"Delete"_s, u"Files"_s, u"Export"_s,
            u"ExportAll"_s, customizeToolbarItemIdentifier(), separatorItemIdentifier(),
            spaceItemIdentifier(), flexibleSpaceItemIdentifier()};
}

bool ToolbarModel::validateToolbarItem(const QString &identifier, qsizetype fileCount)
{
    if (identifier == u"Export" || identifier == u"ExportAll" || identifier == u"Delete")
        return fileCount > 0;
    return true;
}

bool ToolbarModel::validateMenuItem(int tag, qsizetype fileCount)
{
    if (tag >= 302 && tag <= 304)
        return fileCount > 0;
    return true;
}

} // namespace qm
