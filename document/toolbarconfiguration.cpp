/*
 * Reads and writes the toolbar's item list in the user defaults and passes it through the same
 * filter both ways, so that a stored identifier the toolbar does not allow is dropped on loading
 * too.
 */
#include "document/toolbarconfiguration.h"

#include "document/toolbarmodel.h"
#include "platform/userdefaults.h"

namespace qm {

namespace {

bool mayRepeat(const QString &identifier)
{
    return identifier == ToolbarModel::spaceItemIdentifier() || identifier == ToolbarModel::flexibleSpaceItemIdentifier()
           || identifier == ToolbarModel::separatorItemIdentifier();
}

} // namespace

// Keeps the given order and the first place of a repeated item: AddFile, space, AddFile, space
// becomes AddFile, space, space.
QStringList ToolbarConfiguration::allowedIdentifiers(const QStringList &identifiers)
{
    const QStringList allowed = ToolbarModel::toolbarAllowedItemIdentifiers();
    QStringList kept;
    for (const QString &identifier : identifiers) {
        if (allowed.contains(identifier) && (mayRepeat(identifier) || !kept.contains(identifier)))
            kept.append(identifier);
    }
    return kept;
}

QStringList ToolbarConfiguration::itemIdentifiers(const UserDefaults &defaults)
{
    const std::optional<QStringList> stored = defaults.value(settings::toolbarConfiguration);
    if (!stored)
        return ToolbarModel::toolbarDefaultItemIdentifiers();
    return allowedIdentifiers(*stored);
}

void ToolbarConfiguration::setItemIdentifiers(UserDefaults &defaults, const QStringList &identifiers)
{
    defaults.setValue(settings::toolbarConfiguration, allowedIdentifiers(identifiers));
}

} // namespace qm
