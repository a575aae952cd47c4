#pragma once

#include "engine/locentry.h"
#include "formats/plistvalue.h"
#include "platform/files.h"
#include "platform/result.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace qm {

// Entries of the keyed formats (string catalogs, plural rules): one per text, in the strings entry's
// form, whose key names the text in its file ("Files [plural.one]") and whose base word and
// translation are the texts as a person reads them.
std::unique_ptr<LocEntry> keyedEntry(const QString &key, const QString &baseText);
// The key a keyed entry was made with, its escapes undone.
QString keyOfKeyedEntry(const LocEntry &entry);
// The entries of a file by their keys, for the writers.
QHash<QString, const LocEntry *> keyedEntries(const QList<LocEntry *> &entries);

// A keyed entry's key cut into the text's own key and the form after it: "Files [plural.one]" is
// "Files" and "plural.one". None for a key with no form after it.
struct KeyedForm {
    QString key;
    QString form;
};
std::optional<KeyedForm> formOfKeyedEntryKey(const QString &entryKey);

// A file read and parsed whole, its path in the failure.
template<typename T>
Result<T> readFileWith(const QString &path, Result<T> (*parse)(const QByteArray &))
{
    const Result<QByteArray> bytes = readFile(path);
    if (!bytes)
        return bytes.failure();
    Result<T> parsed = parse(*bytes);
    if (!parsed) {
        Failure failed = parsed.failure();
        failed.path = path;
        return failed;
    }
    return parsed;
}

// The translation from the dictionary by base text, when the entry has none yet: done, as every
// dictionary fill is.
void translateFromDictionary(LocEntry &entry, const PlistDictionary *dictionary);

} // namespace qm
