#pragma once

#include "formats/plistvalue.h"

#include <QString>

#include <optional>

namespace qm {

class LocFile;
enum class TextEncoding;

// A previous version or dictionary read beside a source: none when no path is given or nothing is
// there; a file that is there but holds no map is recorded in the file as unreadable and read as
// none, so that the flows can refuse to go on without it.
std::optional<PlistDictionary> inputMapAtPath(LocFile &file, const QString &path, TextEncoding *encoding = nullptr);

} // namespace qm
