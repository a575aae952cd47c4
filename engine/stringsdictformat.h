#pragma once

#include "engine/fileformat.h"

namespace qm {

class StringsDict;

// Plural rules (.stringsdict): one entry per rule's format key and one per plural form of the target
// language's categories, translated from the previous version (a category it lacks starts from the
// nearest one it has, not done), else from the dictionary; written as the source's rules with exactly
// the target's categories.
class StringsDictFormat final : public FileFormat {
public:
    QStringList extensions() const override;
    void read(LocFile &file, const QString &dictionaryPath, const QString &previousPath,
              const FormatEnvironment &environment) const override;
    Result<PlistDictionary> write(const LocFile &file, const QString &folder,
                                  const FormatEnvironment &environment) const override;
    // A rule's format is "/Files:dict/NSStringLocalizedFormatKey:dict/:string" to Xcode, a plural form
    // "/Files:dict/count:dict/one:dict/:string".
    QStringList exchangeIds(const LocFile &file) const override;

    // The pure core: the entries of the source's rules for the target's categories, and the file's
    // bytes with the entries' translations.
    static void readRules(LocFile &file, const StringsDict &source, const StringsDict *previous,
                          const PlistDictionary *dictionary, const QStringList &categories);
    static QByteArray localizedData(const StringsDict &source, const LocFile &file, const QStringList &categories);
};

} // namespace qm
