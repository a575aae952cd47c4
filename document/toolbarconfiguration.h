#pragma once

#include <QString>
#include <QStringList>

namespace qm {

class UserDefaults;

// The items a user placed in the toolbar "MyToolbar", kept in the user defaults so that the toolbar
// of every later window shows them again.
class ToolbarConfiguration {
public:
    // The stored identifiers that the toolbar allows (the items once each, the spaces and separators
    // as often as placed), or the default list when nothing usable is stored.
    static QStringList itemIdentifiers(const UserDefaults &defaults);
    // Stores a list after dropping what the toolbar does not allow.
    static void setItemIdentifiers(UserDefaults &defaults, const QStringList &identifiers);
    static QStringList allowedIdentifiers(const QStringList &identifiers);
};

} // namespace qm
