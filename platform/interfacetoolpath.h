#pragma once

#include <QString>

namespace qm {

enum class InterfaceTool {
    Ibtool,
    Nibtool
};

// Which program answers for an interface tool: the path the user configured (in the user defaults,
// passed in) when it is not empty; else the platform's own tool in
// /usr/bin where it exists; else the stand-in built beside the program in `programFolder`.
QString interfaceToolPath(InterfaceTool tool, const QString &configuredPath, const QString &programFolder);

// The same with the platform folder given, for tests.
QString interfaceToolPath(InterfaceTool tool, const QString &configuredPath, const QString &programFolder,
                          const QString &platformFolder);

} // namespace qm
