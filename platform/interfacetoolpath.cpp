/*
 * Settles an interface tool's path by precedence: the configured path, then an executable file in
 * the platform folder, then the program folder.
 */
#include "platform/interfacetoolpath.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace qm {

QString interfaceToolPath(InterfaceTool tool, const QString &configuredPath, const QString &programFolder)
{
    return interfaceToolPath(tool, configuredPath, programFolder, u"/usr/bin"_s);
}

QString interfaceToolPath(InterfaceTool tool, const QString &configuredPath, const QString &programFolder,
                          const QString &platformFolder)
{
    // Taken as it stands, with no look at the disk; the program folder's path at the end is
    // returned unchecked too.
    if (!configuredPath.isEmpty())
        return configuredPath;
    const QString name = tool == InterfaceTool::Ibtool ? u"ibtool"_s : u"nibtool"_s;
    const QFileInfo platformTool(QDir(platformFolder).filePath(name));
    if (platformTool.isFile() && platformTool.isExecutable())
        return platformTool.filePath();
    return QDir(programFolder).filePath(name);
}

} // namespace qm
