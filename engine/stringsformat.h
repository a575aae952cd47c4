#pragma once

#include "engine/fileformat.h"

#include <QStringView>

namespace qm {

// Strings sources: read line by line into strings entries, translated from the previous version by
// key and else from the dictionary by base text; written as one "key" = "translation"; line an entry.
// A strings file built into a shipped bundle as a binary property list is read through the
// property-list reader, each pair taken as the source line it stands for.
class StringsFormat final : public FileFormat {
public:
    QStringList extensions() const override;
    void read(LocFile &file, const QString &dictionaryPath, const QString &previousPath,
              const FormatEnvironment &environment) const override;
    Result<PlistDictionary> write(const LocFile &file, const QString &folder,
                                  const FormatEnvironment &environment) const override;

    // The pure core of the reader: the entries of a source text, with the two maps (either may be
    // null). Gives the number of pairs found.
    static qsizetype readText(LocFile &file, QStringView text, const PlistDictionary *previous,
                              const PlistDictionary *dictionary);
    // The localized strings text of a file's entries.
    static QString localizedText(const LocFile &file);
};

} // namespace qm
