#pragma once

#include "engine/fileformat.h"
#include "engine/locentry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace qm {

// Interface files through nibtool (systems before 10.5). The read is asynchronous: nibtool prints the
// texts, collected in chunks on the event loop; with an existing dictionary or previous version it runs
// twice, with them and without, and each base entry takes its translation by the object reference in
// its comment. "LocFileFinishReadingFile" is posted once the entries are in. The write blocks.
class NibtoolFormat final : public FileFormat {
public:
    QStringList extensions() const override;
    bool isChosen(const FormatEnvironment &environment) const override { return !environment.usesIbtool(); }
    void read(LocFile &file, const QString &dictionaryPath, const QString &previousPath,
              const FormatEnvironment &environment) const override;
    Result<PlistDictionary> write(const LocFile &file, const QString &folder,
                                  const FormatEnvironment &environment) const override;

    // The arguments of one reading run: "-I" and "-d" only for files that exist, given by full path.
    static QStringList readArguments(const QString &interfacePath, const QString &dictionaryPath,
                                     const QString &previousPath);
    // A run's whole output as text; bytes that are not UTF-8 give the empty text.
    static QString decodedOutput(const QByteArray &bytes);
    // The entries of an output as nibtool printed it.
    static std::vector<std::unique_ptr<LocEntry>> parseEntries(const QString &output);
    // The entries of the untranslated output, each with its translation from the translated output,
    // checked against the dictionary (which may be absent).
    static std::vector<std::unique_ptr<LocEntry>> parseEntriesWithOriginal(const QString &translated,
                                                                           const QString &untranslated,
                                                                           const PlistDictionary *dictionary);
    // The text of the translation strings file: every entry's text followed by an empty line.
    static QString makeStringsText(const QList<LocEntry *> &entries);
};

} // namespace qm
