#pragma once

#include "engine/locfile.h"
#include "formats/plistvalue.h"
#include "platform/files.h"

#include <QString>

#include <optional>
#include <type_traits>

namespace qm {

enum class TextEncoding;

// A previous version or dictionary read beside a source: none when no path is given or nothing is
// there; a file that is there but holds no map is recorded in the file as unreadable and read as
// none, so that the flows can refuse to go on without it.
std::optional<PlistDictionary> inputMapAtPath(LocFile &file, const QString &path, TextEncoding *encoding = nullptr);

// A previous version that `read` reads from its path into a Result: none when no path is given or
// nothing is there; one that does not read is recorded in the file as unreadable and read as none.
template<typename Read>
auto previousVersionAtPath(LocFile &file, const QString &path, Read read)
{
    using Version = std::decay_t<decltype(*read(path))>;
    std::optional<Version> previous;
    if (!path.isEmpty() && fileExistsAtPath(path)) {
        auto version = read(path);
        if (version)
            previous = std::move(version).value();
        else
            file.addUnreadableInput(version.failure());
    }
    return previous;
}

} // namespace qm
