#pragma once

#include "engine/fileformat.h"

#include <QString>

namespace qm {

class UserDefaults;

// What the readers and writers are told, from the user defaults (filters, system version, the paths of
// the interface tools) and the program's resources ("plistHeader"); stand-in tools
// are looked for in `programFolder`.
FormatEnvironment formatEnvironmentFromDefaults(const UserDefaults &defaults, const QString &programFolder);

} // namespace qm
