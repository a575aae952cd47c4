#pragma once

#include "dictionary/dictionaryfile.h"
#include "engine/word.h"
#include "formats/plistvalue.h"
#include "platform/result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <future>
#include <optional>

namespace qm {

class LocEntry;
class LocFile;
class MyDocument;
struct OpenPanelRequest;
class UserInterface;

// What an export did, for callers that show it: the command-line tool prints it, the window tells it.
struct ExportReport {
    // The user chose to review the errors before exporting: the first entry with one, and its file.
    const LocFile *reviewFile = nullptr;
    const LocEntry *reviewEntry = nullptr;
    Word folder;              // none when the user cancelled or there was nothing to export
    qsizetype written = 0;    // files whose localized version was written
    QList<Failure> failures;  // one per file that could not be written or was kept, then the dictionary's
    QStringList toolMessages; // what the interface tools said while writing, each line after its file's name
    Word dictionaryWrittenTo; // the dictionary file, or the side file beside an unreadable one
};

// Writes the localized files of a document into a folder the user picks (a plain folder, or the
// target-language folder of a bundle after a warning) and merges their pairs into the dictionary of
// the language pair, around the two notifications that keep open dictionary browsers in step.
class Exporter {
public:
    Exporter(MyDocument &document, UserInterface &userInterface);

    // Later files win for a base word that several give. entriesWithErrors: what a caller that has
    // already checked the files found (exportcheck.h), so that they are not checked again.
    ExportReport makeLocalizedFiles(const QList<const LocFile *> &files,
                                    std::optional<qsizetype> entriesWithErrors = std::nullopt);
    // The output folder, or none when the user cancels the folder panel.
    Word selectLocalizedFolder(const Word &sourcePath);
    // Merges the pairs into the dictionary file. A dictionary file that exists but cannot be read is
    // left as it was: the pairs go to the same name with ".new" added (merged into what an earlier
    // export put there) and the user is told. Gives the path written. A reading of the dictionary
    // begun before the files were written is taken where the file has not changed since.
    Result<QString> saveDictionary(const PlistDictionary &pairs, std::future<DictionaryFile::Reading> dictionaryRead = {});

    // Where a source of a bundle inside the source bundle (a framework, a plug-in) goes in the bundle
    // exported into: the target folder of the same resources folder there, made when missing. Sources
    // of the outer bundle and files added on their own go to mainFolder. A file that holds every
    // language goes back to its own folder there.
    Result<QString> folderInBundle(const QString &bundle, const QString &mainFolder, const QString &sourcePath) const;
    // The path of a source's resources folder inside the outermost bundle that holds it
    // ("Contents/Frameworks/X.framework/Resources"); empty when it is in no bundle.
    static QString resourcesInSourceBundle(const QString &sourcePath);
    // The part of path after the outermost bundle that holds it ("Contents/Resources/mul.lproj").
    static QString pathInSourceBundle(const QString &path);

private:
    // The files whose localized version in folder exists but could not be read when they were added.
    QList<const LocFile *> unreadableTargets(const QList<const LocFile *> &files, const QString &folder) const;
    // Asked before replacing localized files whose earlier version could not be read (they would
    // come back in the base language): "Keep Them" (the default) or "Replace Anyway".
    bool shouldReplaceUnreadable(const QList<const LocFile *> &files);
    void tellToolMessages(const QStringList &messages);
    void startAtExportTarget(OpenPanelRequest &request, const Word &sourcePath, const QStringList &bundleTypes) const;
    Word existingBundleTargetFolder(const QString &bundle) const;
    Word newBundleTargetFolder(const QString &bundle) const;

    MyDocument &m_document;
    UserInterface &m_userInterface;
    Word m_bundle; // the bundle chosen in the folder panel, or none for a plain folder
};

} // namespace qm
