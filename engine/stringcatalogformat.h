#pragma once

#include "engine/fileformat.h"

namespace qm {

struct CatalogForm;
class StringCatalog;

// String catalogs (.xcstrings): one entry per text of the target language's column (a plural form
// per category of the target language), translated from the catalog itself, which is its own previous
// version, then from a previous catalog and the dictionary; written back as the catalog with only the
// target column changed, each text's state following its done mark.
class StringCatalogFormat final : public FileFormat {
public:
    QStringList extensions() const override;
    void read(LocFile &file, const QString &dictionaryPath, const QString &previousPath,
              const FormatEnvironment &environment) const override;
    Result<PlistDictionary> write(const LocFile &file, const QString &folder,
                                  const FormatEnvironment &environment) const override;
    // A form is "Files|==|plural.one" to Xcode.
    bool holdsEveryLanguage() const override { return true; }
    QStringList exchangeIds(const LocFile &file) const override;

    // The pure core: the entries of a catalog for one language, and the catalog with their
    // translations set into that language's column.
    static void readCatalog(LocFile &file, const StringCatalog &catalog, const StringCatalog *previous,
                            const PlistDictionary *dictionary, const QString &language);
    static void applyEntries(StringCatalog &catalog, const LocFile &file, const QString &language);
    // The key of a form's entry: the catalog key, with the form after it ("Files [plural.one]").
    static QString entryKey(const CatalogForm &form);
};

} // namespace qm
