#pragma once

#include <QString>
#include <QtGlobal>

namespace qm {

// The folder kinds asked for by their four-character codes.
enum class FolderType : quint32 {
    ApplicationSupport = 0x61737570, // 'asup'
};

// The folder of that kind in the current user's domain, not created: ~/Library/Application Support
// on macOS, $XDG_DATA_HOME (default ~/.local/share) elsewhere.
QString folderPathForFolderType(FolderType type);

// The folder `name` inside the user's Application Support folder, created (with any missing folder
// above it) when nothing is there yet. A failure to create is not reported: the path is returned.
QString applicationSupportPathForName(const QString &name);

} // namespace qm
