#pragma once

#include "engine/fileformat.h"
#include "engine/locentry.h"
#include "engine/word.h"
#include "formats/plistvalue.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace qm {

// Property lists: every text value of the tree, keys aside, becomes a plain entry, translated from
// the dictionary by its text and else from the previous version at the same place; the localized
// file is the same tree with each text replaced by the translation of the first entry for it.
class PlistFormat final : public FileFormat {
public:
    using Entries = std::vector<std::unique_ptr<LocEntry>>;
    // A translation as it stands in its entry's text; an empty one keeps the base text.
    struct Replacement {
        QStringView value;
        bool escaped = false; // a translation, held in its escaped form
        QString text() const;
    };
    // Base text -> what the first entry with that base word puts in its place. The views point into
    // the entries' texts, which must stay unchanged while the map is used, or, for texts an entry
    // holds in UTF-8, into their UTF-16 copies, which translationsOfEntries keeps in a list of the
    // caller's.
    using Translations = QHash<QStringView, Replacement>;

    QStringList extensions() const override;
    void read(LocFile &file, const QString &dictionaryPath, const QString &previousPath,
              const FormatEnvironment &environment) const override;
    Result<PlistDictionary> write(const LocFile &file, const QString &folder,
                                  const FormatEnvironment &environment) const override;
    // Each text by its key path in the source ("0/Label", "NSServices/0/NSMenuItem/default"); by
    // its text when the source no longer has the file's texts.
    QStringList exchangeIds(const LocFile &file) const override;

    // The reader and writer on any path, for the strings reader's property lists in disguise.
    static void extractPlistDataWithDictionary(LocFile &file, const QString &dictionaryPath,
                                               const QString &previousPath);
    static Result<PlistDictionary> makeLocalizedPlistFileAt(const LocFile &file, const QString &folder);

    // The pure core. `previous` is the previous version's value at the same place (it counts only
    // when it is of the same kind); either pointer may be null.
    static void extractBaseArray(const PlistArray &base, const PlistValue *previous,
                                 const PlistDictionary *dictionary, Entries &entries);
    static void extractBaseDict(const PlistDictionary &base, const PlistValue *previous,
                                const PlistDictionary *dictionary, Entries &entries);
    // The entries of a whole tree; none for a root that is not a list or a map.
    static Result<Entries> entriesOfTree(const PlistValue &base, const PlistValue *previous,
                                         const PlistDictionary *dictionary);

    static Translations translationsOfEntries(const QList<LocEntry *> &entries, QStringList &texts);
    // Both replace texts in place and tell whether anything changed.
    static bool localizeArray(PlistArray &list, const Translations &translations);
    static bool localizeDictionary(PlistDictionary &map, const Translations &translations);
    // The localized tree, or a failure when there is nothing to write (see the writer).
    static Result<PlistValue> localizedTree(const PlistValue &base, const Translations &translations);

    // The text an entry's translation stands for in a property list: a translation's escapes are
    // undone; the base text, put in as read, goes out as it is. None without a translation or for a
    // text that is not a plain entry.
    static Word propertyListText(const LocEntry &entry);
};

} // namespace qm
