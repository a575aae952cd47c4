#pragma once

#include "formats/plistvalue.h"
#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace qm {

// A text as it stands between the quotes of a strings line, so that the reader gives exactly the text
// back: backslashes and quotes escaped, line breaks written as \n and \r, other control characters
// but the tab as \U escapes, everything else as it is.
QString escapeStringsText(QStringView text);
// The same without a copy: the text itself where it needs no escape, else its escaped form, put
// into `store`.
QStringView escapedStringsText(QStringView text, QString &store);
// The same text escaped onto the end of `out`, without a copy of its own.
void appendEscapedStringsText(QString &out, QStringView text);

// One pair as a line of a strings file, `"key" = "value";` and a line feed, both texts escaped.
QString stringsFileLine(QStringView key, QStringView value);

// A map of texts written as a strings file, one "key" = "value"; line a pair in the map's own order;
// it reads back to exactly the same map.
QString stringsFileStyleString(const PlistDictionary &dictionary);
QByteArray stringsFileStyleData(const PlistDictionary &dictionary); // UTF-8, no byte-order mark
Status writeToStringsFile(const PlistDictionary &dictionary, const QString &path, bool atomically);

} // namespace qm
