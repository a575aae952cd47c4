#pragma once

#include "formats/plistvalue.h"
#include "platform/result.h"

#include <QByteArray>

#include <optional>

namespace qm {

// The binary form (bplist00). None when the bytes are not a binary property list at all: a wrong
// header or a trailer that fails any of the platform's checks (such bytes are then read as text, as
// on the platform). Otherwise the value, or why the objects cannot be read. Shared objects are built
// once; cycles, out-of-range offsets and references, counts larger than the file, deep nesting and
// shared containers that would expand past the file's size are refused.
std::optional<Result<PlistValue>> readBinaryPropertyList(const QByteArray &bytes);

} // namespace qm
