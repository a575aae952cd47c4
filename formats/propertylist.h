#pragma once

#include "formats/plisttextreader.h"
#include "formats/plistvalue.h"
#include "platform/result.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace qm {

// The platform's property-list reader: the binary form, XML, or the old-style text form (strings
// files included), decided by content, never by extension; UTF-8 with or without a byte-order mark,
// UTF-16 and UTF-32 with one. A failure says why, with line and column for the text form.
Result<PlistValue> readPropertyList(const QByteArray &bytes, StringsFileEnd end = StringsFileEnd::AtFirstNonKey);
Result<PlistValue> readPropertyListFile(const QString &path, StringsFileEnd end = StringsFileEnd::AtFirstNonKey);
// The same without the shortcut for UTF-8 strings files, every text decoded first: the general way,
// which the shortcut must always agree with (its tests and fuzzer compare the two).
Result<PlistValue> readDecodedPropertyList(const QByteArray &bytes, StringsFileEnd end = StringsFileEnd::AtFirstNonKey);

// `dictionaryWithContentsOfFile:` and `arrayWithContentsOfFile:`: none when the file is missing, does
// not parse, or its root is of the other kind.
std::optional<PlistDictionary> dictionaryWithContentsOfFile(const QString &path);
std::optional<PlistArray> arrayWithContentsOfFile(const QString &path);

// The XML form exactly as the platform writes it (keys sorted by UTF-16 code units, tabs, final LF).
QByteArray xmlPropertyListData(const PlistValue &value);
// `writeToFile:atomically:`. The write is always atomic; `atomically` is kept for the callers' sake.
Status writeToFile(const PlistValue &value, const QString &path, bool atomically);

} // namespace qm
