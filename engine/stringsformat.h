#pragma once

#include "engine/fileformat.h"

#include <QStringView>

namespace qm {

// Strings sources: every pair the platform reads is one strings entry, its comment the entry's
// context, translated from the previous version by key, else from the dictionary by base text, then
// by key. The localized file is the source with each translated value put in its place, and after it
// the previous version's pairs that the source lacks. A strings file built into a shipped bundle as
// a binary property list is read through the property-list reader, each pair taken as the source
// line it stands for.
class StringsFormat final : public FileFormat {
public:
    QStringList extensions() const override;
    void read(LocFile &file, const QString &dictionaryPath, const QString &previousPath,
              const FormatEnvironment &environment) const override;
    Result<PlistDictionary> write(const LocFile &file, const QString &folder,
                                  const FormatEnvironment &environment) const override;

    // The pure core of the reader: the entries of a source text, with the two maps (either may be
    // null), and the previous version's pairs the text lacks. Gives the number of entries, or where
    // the text does not parse.
    static Result<qsizetype> readText(LocFile &file, QStringView text, const PlistDictionary *previous,
                                      const PlistDictionary *dictionary);
};

} // namespace qm
