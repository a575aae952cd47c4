#pragma once

#include "engine/fileformat.h"
#include "engine/locentry.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

// Interface files through ibtool (system 10.5 and later): the tool generates a strings file of the
// localizable properties, cut into ibtool entries that take their translations from the previous
// version by object ID and property, else from the dictionary by base text; the localized file is
// built by the tool from the source and a strings file of the entries, or for a Base-internationalized
// file written as the strings file the target folder holds for it. Every run blocks until the tool has
// exited.
class IbtoolFormat final : public FileFormat {
public:
    QStringList extensions() const override;
    bool isChosen(const FormatEnvironment &environment) const override { return environment.usesIbtool(); }
    void read(LocFile &file, const QString &dictionaryPath, const QString &previousPath,
              const FormatEnvironment &environment) const override;
    Result<PlistDictionary> write(const LocFile &file, const QString &folder,
                                  const FormatEnvironment &environment) const override;

    // The pure core of the reader: the entries of a generated text, with the previous version's
    // generated text and the dictionary (either may be absent). A Base interface file's English side
    // gives the base word of each object ID and property it holds: what English users see.
    static std::vector<std::unique_ptr<LocEntry>> ibtoolParseEntries(const QString &text,
                                                                     const std::optional<QString> &previousText,
                                                                     const PlistDictionary *dictionary,
                                                                     const std::optional<QString> &englishText = {});
    // The text of the translation strings file, every entry's text followed by an empty line, and the
    // pairs of base word and translation it gives the dictionary (both non-empty; later ones win),
    // unescaped as a strings file reads them.
    static QString ibtoolMakeStringsText(const QList<LocEntry *> &entries, PlistDictionary &pairs);

    // Whether the localized form of the interface file is `<name>.strings` in folder rather than a
    // whole interface file: folder sits beside a Base.lproj that holds it (a whole file there would
    // override Base), or the source is a .xib or .storyboard in Base.lproj; never when folder already
    // holds a whole interface file of the name.
    static bool writesStringsFile(const QString &sourcePath, const QString &folder);
    // An interface file in a Base.lproj folder.
    static bool isBaseInterfaceFile(const QString &path);
    // That strings file's text: each entry's comment and translated line, blocks joined by an empty
    // line, one final line feed.
    static QString localizedStringsText(const QList<LocEntry *> &entries, PlistDictionary &pairs);
};

} // namespace qm
