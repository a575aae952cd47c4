#pragma once

#include "formats/plistvalue.h"

#include <QByteArray>

namespace qm {

// The binary form (bplist00) as the platform writes it: objects in depth-first order (a container,
// then a dictionary's keys, then its values), texts, numbers, dates, data and booleans written once
// per distinct value and shared, keyed-archive references (UIDs) and containers written where they
// stand; object references and offsets in the fewest bytes that hold them. Texts of ASCII only take
// one byte a character, others UTF-16. Dictionaries keep their order.
QByteArray binaryPropertyListData(const PlistValue &value);

} // namespace qm
