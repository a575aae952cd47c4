/*
 * Builds strings-style entries for texts known by a key, and gets the key back out of them.
 * keyedEntry() escapes the key and base text on the way in and keyOfKeyedEntry() undoes it, so
 * callers handle plain text. A new entry's translation starts out as its base text.
 */
#include "engine/keyedentry.h"

#include "formats/plisttextreader.h"
#include "formats/stringsfilewriter.h"

using namespace Qt::StringLiterals;

namespace qm {

std::unique_ptr<LocEntry> keyedEntry(const QString &key, const QString &baseText)
{
    const QString escapedKey = escapeStringsText(key);
    const QString base = escapeStringsText(baseText);
    QString text;
    // The fixed punctuation comes to 20 characters.
    text.reserve(escapedKey.size() + 3 * base.size() + 20);
    text.append(u"/* \"").append(escapedKey).append(u"\"=\"").append(base).append(u"\" */\n\"").append(base);
    text.append(u"\" = \"").append(base).append(u"\";");
    return LocEntry::initWithEntry(text);
}

QString keyOfKeyedEntry(const LocEntry &entry)
{
    return unescapeStringsText(wordText(entry.keyWord()));
}

// Of entries with equal keys the last wins; the map does not own them.
QHash<QString, const LocEntry *> keyedEntries(const QList<LocEntry *> &entries)
{
    QHash<QString, const LocEntry *> byKey;
    byKey.reserve(entries.size());
    for (const LocEntry *entry : entries)
        byKey.insert(keyOfKeyedEntry(*entry), entry);
    return byKey;
}

std::optional<KeyedForm> formOfKeyedEntryKey(const QString &entryKey)
{
    // The form is the last bracket: a key may hold brackets of its own.
    const qsizetype open = entryKey.lastIndexOf(u" ["_s);
    // The brackets must hold something: "Files []" has open 5 and size 8, and 5 + 3 > 7 refuses
    // it.
    if (open < 0 || !entryKey.endsWith(u']') || open + 3 > entryKey.size() - 1)
        return std::nullopt;
    return KeyedForm{entryKey.first(open), entryKey.sliced(open + 2, entryKey.size() - open - 3)};
}

void translateFromDictionary(LocEntry &entry, const PlistDictionary *dictionary)
{
    if (!dictionary)
        return;
    const Word base = entry.baseText();
    const PlistValue *found = base ? dictionary->value(*base) : nullptr;
    if (found && found->isString()) {
        entry.setLocalizedText(found->toString());
        // A translation equal to the one already there does not mark the entry done; when it is
        // also the base word, this does.
        entry.checkNeedToLocalize();
    }
}

} // namespace qm
