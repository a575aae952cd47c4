#pragma once

#include "document/bundlecontents.h"
#include "document/userinterface.h"
#include "engine/word.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace qm {

class LocFile;
class MyDocument;

// The extensions of source files, then every bundle type: what the add panel and drops accept.
QStringList acceptableFileTypes(const QStringList &bundleFileTypes);

// Brings source files and bundles into a document, asking the user for each one's previous
// localized version. A bundle stands for the sources of its base-language folder.
class FileAdder {
public:
    FileAdder(MyDocument &document, UserInterface &userInterface, QStringList bundleFileTypes);

    const QStringList &bundleFileTypes() const { return m_bundleFileTypes; }

    // For each path in order: its previous-version panel, then its addition; a bundle's files tell
    // their progress, and the user may stop them between two files. The document is marked edited
    // even when nothing was added.
    void addFiles(const QStringList &paths);
    // The new file, or none when no format reads its kind.
    LocFile *addFilePreviousVersionFile(const QString &path, const Word &previousVersionFile);
    // The sources of the bundle and of the bundles inside it (bundleContents()), each with its
    // previous version in the previous bundle, telling their progress; false when the user stopped it.
    bool addBundle(const QString &bundle, const Word &previousBundle);
    // What addBundle adds, and the files of the language folders it leaves out, with the reason.
    BundleContents bundleSources(const QString &bundle, const Word &previousBundle) const;
    // "<bundle>/Contents/Resources/<key>.lproj", else the same with the abbreviation, when it exists.
    Word baseFolderOfBundle(const QString &bundle) const;
    Word targetFolderOfBundle(const QString &bundle) const;

    Word selectPreviousVersionFile(const QString &path);
    // An interface file whose entries come from two string tables the user picks.
    void readNibAndStringsFile();
    Word selectPathAtPathWithExtensionWithMessage(Question question, const Word &folder, const QStringList &extensions,
                                                  const QString &message);

private:
    // The sources addBundle adds; the resources it leaves out that may hold texts are noted for the user.
    QList<BundleSource> sourcesOfBundle(const QString &bundle, const Word &previousBundle);
    bool addWithProgress(const QList<BundleSource> &sources);
    // A source left out, for the alert that ends the adding.
    void noteUnreadable(const QString &name, const QString &reason);
    bool shouldAddDespiteUnreadableInputs(const LocFile &file);
    Word languageFolderOfBundle(const QString &bundle, std::optional<qint64> language) const;
    // The end of every road: edited, "files" announced, no longer loading, and one alert for what
    // could not be read.
    void finishAdding();
    void noteReadProblems(const LocFile &file);

    MyDocument &m_document;
    UserInterface &m_userInterface;
    QStringList m_bundleFileTypes;
    QStringList m_readProblems;    // of the files added since the last alert
    QStringList m_unreadableNames; // the sources left out since the last alert, and why
    QStringList m_unreadableSources;
};

} // namespace qm
