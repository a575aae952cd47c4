#pragma once

#include "formats/plisttextreader.h"
#include "formats/plistvalue.h"

#include <QByteArrayView>

#include <optional>

namespace qm {

// A strings file in UTF-8 read straight from its bytes, without decoding the whole file first: the
// common form only (quoted and unquoted strings, both comment kinds, the escapes, the `"key";`
// shorthand), and only well-formed UTF-8. None for anything else, every error included; the general
// reader then gives the value or the reason, which this one always agrees with.
std::optional<PlistDictionary> readStringsFileUtf8(QByteArrayView bytes,
                                                   StringsFileEnd end = StringsFileEnd::AtFirstNonKey);
// Whether that reader reads the bytes, without keeping a text of them: true says the general reader
// reads them too; false leaves the answer to it.
bool stringsFileUtf8Reads(QByteArrayView bytes, StringsFileEnd end = StringsFileEnd::AtFirstNonKey);

} // namespace qm
