/*
 * Brings source files, bundles and an interface file with two string tables into a document. Each
 * path given to addFiles() first gets a panel for its previous version; a plain file then goes
 * straight to addFilePreviousVersionFile(), while a bundle is expanded into sources that pass
 * through that same method under a progress display. Trouble met on the way is collected in member
 * lists instead of being shown at once. finishAdding() must come last: it ends the loading state
 * and empties those lists into a single alert, so a caller that uses addBundle() or
 * addFilePreviousVersionFile() directly leaves the notes waiting for the next finishing.
 */
#include "document/addfiles.h"

#include "document/bundlecontents.h"
#include "document/mydocument.h"
#include "document/pathnames.h"
#include "document/userinterface.h"
#include "engine/fileformat.h"
#include "engine/ibtoolformat.h"
#include "engine/locfile.h"
#include "engine/toolstringsfiles.h"
#include "engine/localizedstrings.h"
#include "platform/files.h"

#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// The text of a string table picked by the user; none when it is empty or not UTF-8.
Word stringTableText(const QString &path)
{
    const Result<QByteArray> bytes = readFile(path);
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    // Stateless makes a sequence cut off at the end of the data count as an error, where a
    // stateful decoder would hold it back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(*bytes);
    // The error flag means something only after the conversion above has run. The text can be
    // empty although the bytes were not, as with a file that holds just a byte order mark.
    if (decoder.hasError() || text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

QStringList acceptableFileTypes(const QStringList &bundleFileTypes)
{
    return acceptedExtensions() + bundleFileTypes;
}

// The document and the user interface are kept as references, so both must outlive the adder.
FileAdder::FileAdder(MyDocument &document, UserInterface &userInterface, QStringList bundleFileTypes)
    : m_document(document)
    , m_userInterface(userInterface)
    , m_bundleFileTypes(std::move(bundleFileTypes))
{
}

void FileAdder::addFiles(const QStringList &paths)
{
    m_document.setLoadingFiles(true);
    for (const QString &path : paths) {
        // Cancelling this panel gives no previous version; the path is added all the same.
        const Word previous = selectPreviousVersionFile(path);
        // A plain file that fails does not end the loop, since its result is ignored; a stopped
        // bundle does, and the paths after it are not asked about. Either way finishAdding() runs.
        if (!m_bundleFileTypes.contains(pathExtension(path)))
            addFilePreviousVersionFile(path, previous);
        else if (!addBundle(path, previous))
            break;
    }
    finishAdding();
}

// Stopped between two files, the files read stay and nothing else changes. False when stopped.
bool FileAdder::addWithProgress(const QList<BundleSource> &sources)
{
    m_userInterface.beginProgress(localizedString(u"Adding files"_s), sources.size(), true);
    bool finished = true;
    for (qsizetype done = 0; finished && done < sources.size(); ++done) {
        addFilePreviousVersionFile(sources.at(done).path, sources.at(done).previous);
        // The answer after the last source is ignored, because nothing is left to stop: with 3
        // sources, done = 2 gives 3 == 3 and the bundle counts as finished. Without sources the
        // loop is skipped and the result is true.
        finished = m_userInterface.advanceProgress(done + 1) || done + 1 == sources.size();
    }
    m_userInterface.endProgress();
    return finished;
}

LocFile *FileAdder::addFilePreviousVersionFile(const QString &path, const Word &previousVersionFile)
{
    std::unique_ptr<LocFile> file = LocFile::initWithPath(path, wordText(m_document.dictionaryPath()),
                                                          wordText(previousVersionFile), m_document.formatEnvironment());
    if (!file || !shouldAddDespiteUnreadableInputs(*file))
        return nullptr;
    // A source that yields nothing because it does not read would only look like an empty success.
    if (!file->initError().isEmpty() && file->allEntries().isEmpty()) {
        // Only a source without entries is dropped here. One that has an error and still some
        // entries is kept, and noteReadProblems() records the error.
        noteUnreadable(file->fileName(), file->initError());
        return nullptr;
    }
    noteReadProblems(*file);
    // Ownership moves to the document; the caller gets a plain pointer that it must not delete.
    return m_document.appendFile(std::move(file));
}

// Without a previous version that does not parse, its translations would be lost at the next export:
// the user decides, knowing where it fails.
bool FileAdder::shouldAddDespiteUnreadableInputs(const LocFile &file)
{
    if (file.unreadableInputs().isEmpty())
        return true;
    QStringList problems;
    for (const Failure &problem : file.unreadableInputs())
        problems.append(problem.describe());
    AlertRequest question(Question::ConfirmAddWithoutUnreadableTranslations);
    question.title = localizedString(u"The translations for %1 could not be read"_s).arg(lastPathComponent(file.path()));
    question.message = problems.join(u'\n') + u"\n\n"_s
                       + localizedString(u"Add the file without them, or leave it out and mend the file first?"_s);
    question.defaultButton = localizedString(u"Add Without Them"_s);
    question.alternateButton = localizedString(u"Leave It Out"_s);
    // Any answer but the default button leaves the file out.
    return m_userInterface.runAlert(question) == AlertRequest::DefaultReturn;
}

// A previous version that does not read is the question above; the rest is told once the files are in.
void FileAdder::noteReadProblems(const LocFile &file)
{
    if (!file.initError().isEmpty())
        m_readProblems.append(file.fileName() + u": "_s + file.initError());
    for (const QString &message : file.toolMessages())
        m_readProblems.append(file.fileName() + u": "_s + message);
}

bool FileAdder::addBundle(const QString &bundle, const Word &previousBundle)
{
    return addWithProgress(sourcesOfBundle(bundle, previousBundle));
}

QList<BundleSource> FileAdder::sourcesOfBundle(const QString &bundle, const Word &previousBundle)
{
    // Skipped resources that cannot hold texts are passed over in silence, so that the final alert
    // names only what may matter to a translator.
    const BundleContents contents = bundleSources(bundle, previousBundle);
    for (const SkippedResource &skipped : contents.skipped) {
        if (skipped.mayHoldTexts)
            noteUnreadable(lastPathComponent(skipped.path), skipped.reason);
    }
    return contents.sources;
}

void FileAdder::noteUnreadable(const QString &name, const QString &reason)
{
    // Both lists must grow together: finishAdding() counts one and takes the name for its title
    // from the other.
    m_unreadableNames.append(name);
    m_unreadableSources.append(name + u": "_s + reason);
}

BundleContents FileAdder::bundleSources(const QString &bundle, const Word &previousBundle) const
{
    return bundleContents(bundle, previousBundle, m_document.locLangFrom(), m_document.locLangTo());
}

Word FileAdder::baseFolderOfBundle(const QString &bundle) const
{
    return languageFolderOfBundle(bundle, m_document.locLangFrom());
}

Word FileAdder::targetFolderOfBundle(const QString &bundle) const
{
    return languageFolderOfBundle(bundle, m_document.locLangTo());
}

Word FileAdder::languageFolderOfBundle(const QString &bundle, std::optional<qint64> language) const
{
    return languageFolderIn(appendingPathComponent(bundle, u"Contents/Resources"_s), language);
}

Word FileAdder::selectPreviousVersionFile(const QString &path)
{
    // Two components go, the file and its language folder: "/P/en.lproj/A.strings" gives "/P", and
    // a target folder named "fr.lproj" makes the panel open in "/P/fr.lproj" if that exists, else
    // in "/P".
    const QString shortened = deletingLastPathComponent(deletingLastPathComponent(path));
    const Word targetFolderName = m_document.targetFolderName();
    const QString targetFolder = targetFolderName ? appendingPathComponent(shortened, *targetFolderName) : QString();
    OpenPanelRequest request(Question::ChoosePreviousVersion);
    request.title = localizedString(u"Previous version of %1"_s).arg(lastPathComponent(path));
    request.message = localizedString(u"Choose the localized file of the last release, if there is one"_s);
    request.prompt = localizedString(u"Choose"_s);
    request.directory = !targetFolder.isEmpty() && fileExistsAtPath(targetFolder) ? targetFolder : shortened;
    request.fileName = lastPathComponent(path);
    request.allowedExtensions = {pathExtension(path)};
    // A Base interface file's localized form is the target folder's strings file of its name.
    if (IbtoolFormat::isBaseInterfaceFile(path)) {
        request.fileName = nameWithoutExtension(lastPathComponent(path)) + u".strings"_s;
        // The file's own extension stays allowed, after the strings one.
        request.allowedExtensions.prepend(u"strings"_s);
    }
    const std::optional<QStringList> chosen = m_userInterface.runOpenPanel(request);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return chosen->first();
}

void FileAdder::readNibAndStringsFile()
{
    const Word nib = selectPathAtPathWithExtensionWithMessage(Question::ChooseInterfaceFile, std::nullopt, {u"nib"_s, u"xib"_s},
                                                              localizedString(u"select nib file"_s));
    // Each early return in this method comes before the document is touched, so a cancelled panel
    // or an unusable table changes nothing.
    if (!nib)
        return;
    const Word folder = deletingLastPathComponent(*nib);
    const Word dictionaryTable = selectPathAtPathWithExtensionWithMessage(
        Question::ChooseTranslationsTable, folder, {u"strings"_s}, localizedString(u"select dictitionary stirngs file"_s));
    // The first table is read before the second is asked for, which spares the user a pointless
    // panel.
    const Word translations = dictionaryTable ? stringTableText(*dictionaryTable) : std::nullopt;
    if (!translations)
        return;
    const Word originalTable = selectPathAtPathWithExtensionWithMessage(
        Question::ChooseOriginalsTable, folder, {u"strings"_s}, localizedString(u"select original stirngs file"_s));
    const Word originals = originalTable ? stringTableText(*originalTable) : std::nullopt;
    if (!originals)
        return;
    std::unique_ptr<LocFile> file =
        LocFile::initWithPathDictEntryOriginalEntry(*nib, *translations, *originals, m_document.formatEnvironment());
    if (!file)
        return;
    m_document.appendFile(std::move(file));
    finishAdding();
}

Word FileAdder::selectPathAtPathWithExtensionWithMessage(Question question, const Word &folder, const QStringList &extensions,
                                                         const QString &message)
{
    OpenPanelRequest request(question);
    request.message = message;
    request.directory = wordText(folder);
    request.allowedExtensions = extensions;
    const std::optional<QStringList> chosen = m_userInterface.runOpenPanel(request);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return chosen->first();
}

void FileAdder::finishAdding()
{
    m_document.update();
    // The list is taken out and set again while the loading flag is still up; the flag falls only
    // afterwards.
    m_document.setFiles(m_document.takeFiles());
    m_document.setLoadingFiles(false);
    if (m_readProblems.isEmpty() && m_unreadableSources.isEmpty())
        return;
    AlertRequest notice(Question::ReportReadProblems);
    // Sources left out take precedence in the title: one of them plus two partial problems gives a
    // title with that one name, and a message of three lines with the left-out source first.
    if (m_unreadableSources.isEmpty())
        notice.title = localizedString(u"Some files could not be read completely"_s);
    else if (m_unreadableSources.size() == 1)
        notice.title = localizedString(u"%1 could not be read and was not added"_s).arg(m_unreadableNames.first());
    else
        notice.title = localizedString(u"%1 files could not be read and were not added"_s).arg(m_unreadableSources.size());
    m_unreadableNames.clear();
    // Both lists are emptied before the alert runs, so the next adding starts without old notes.
    notice.message = (std::exchange(m_unreadableSources, {}) + std::exchange(m_readProblems, {})).join(u'\n');
    notice.defaultButton = localizedString(u"OK"_s);
    m_userInterface.runAlert(notice);
}

} // namespace qm
