#pragma once

#include "engine/fileformat.h"

#include <QString>

namespace qm {

class UserDefaults;

// What the readers and writers are told, from the user defaults (filters, "SystemVersion", the tool
// paths "IBToolPath" and "NibToolPath") and the program's resources ("plistHeader"); stand-in tools
// are looked for in `programFolder`.
FormatEnvironment formatEnvironmentFromDefaults(const UserDefaults &defaults, const QString &programFolder);

} // namespace qm
