#pragma once

#include "platform/plistvalue.h"
#include "platform/result.h"

#include <QByteArray>
#include <QString>

namespace qm {

// A map of texts written as a strings file, one "key" = "value"; line a pair in the map's own order.
QString stringsFileStyleString(const PlistDictionary &dictionary);
QByteArray stringsFileStyleData(const PlistDictionary &dictionary); // UTF-8, no byte-order mark
Status writeToStringsFile(const PlistDictionary &dictionary, const QString &path, bool atomically);

} // namespace qm
