#include "platform/folders.h"

#include "platform/files.h"

#include <QDir>
#include <QStandardPaths>

namespace qm {

QString folderPathForFolderType(FolderType type)
{
    switch (type) {
    case FolderType::ApplicationSupport:
        // Qt's generic data folder is exactly this on both kinds of system, and honours test mode.
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    }
    return {};
}

QString applicationSupportPathForName(const QString &name)
{
    const QString path = QDir(folderPathForFolderType(FolderType::ApplicationSupport)).filePath(name);
    if (!fileExistsAtPath(path))
        (void)createFolderAtPath(path);
    return path;
}

} // namespace qm
