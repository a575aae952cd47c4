#pragma once

#include "tools/xibdocument.h"

#include <QHash>
#include <QList>
#include <QString>

namespace qm {

// The texts the interface tools print: ibtool's generated strings file and nibtool's listing.

// A value as the tools write it between quotes: quote, backslash and control characters escaped,
// everything else (non-ASCII included) as it is.
QString escapedToolValue(QStringView value);

// ibtool --generate-stringsfile: a leading line feed, then one block per text (class, property,
// value and object ID in a comment; "ID.property" = value), sorted by object ID (integers first, by
// value), then by property; blocks separated by an empty line.
QString ibtoolStringsText(QList<XibText> texts);

// nibtool -L: one block per distinct base text, keyed by the base text, sorted by it; the comment
// names the object and ends with "(oid:ID)". The value is the previous file's text for the same
// object and property, else the dictionary's translation of the base text, else the base text.
struct NibtoolSources {
    QHash<QString, QString> previous;   // nibtoolPreviousKey(oid, property) -> text
    QHash<QString, QString> dictionary; // base text -> translation
};
QString nibtoolPreviousKey(const QString &objectId, const QString &property);
QString nibtoolListing(const QList<XibText> &texts, const NibtoolSources &sources);

} // namespace qm
