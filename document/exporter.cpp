/*
 * Runs an export from the error question to the saved dictionary: a folder is picked, each file is
 * written into its target there, and the pairs of the written files are gathered and merged into
 * the dictionary at the end. Choosing the folder also records in m_bundle whether it belongs to a
 * bundle, and the writing loop reads that to decide where each file goes, so the choice must come
 * first. Trouble with one file is added to the report and the loop moves on; the early exits all
 * come before writing starts.
 */
#include "document/exporter.h"

#include "document/exportcheck.h"

#include "dictionary/dictionaryfile.h"
#include "dictionary/dictionarymerge.h"
#include "dictionary/dictnotifications.h"
#include "document/bundlecontents.h"
#include "document/bundletypes.h"
#include "document/mydocument.h"
#include "document/pathnames.h"
#include "document/userinterface.h"
#include "engine/fileformat.h"
#include "engine/localizedstrings.h"
#include "engine/locfile.h"
#include "platform/files.h"
#include "platform/notificationcenter.h"
#include "formats/propertylist.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// A localized template with one "%@"; a template without one is shown as it is.
QString fillTemplate(const QString &format, const QString &argument)
{
    // The first "%@" alone is replaced, so an argument that itself contains "%@", such as an odd
    // file name, stays as it is.
    QString text = format;
    const qsizetype at = text.indexOf(u"%@");
    if (at >= 0)
        text.replace(at, 2, argument);
    return text;
}

// The bundle the folder lies in, by the names on its path; none outside one.
QString enclosingBundle(const QString &folder, const QStringList &bundleTypes)
{
    // Climbing from the folder upwards finds the innermost bundle. If "app" is a bundle type,
    // /A/B.app/Contents/Resources/de.lproj gives /A/B.app after three steps up.
    for (QString path = folder; !path.isEmpty() && path != u"/"; path = deletingLastPathComponent(path)) {
        if (bundleTypes.contains(pathExtension(path)))
            return path;
        // A path that is its own parent would keep the loop running forever.
        if (deletingLastPathComponent(path) == path)
            break;
    }
    return {};
}

} // namespace

// Both arguments are kept as references and must outlive the exporter.
Exporter::Exporter(MyDocument &document, UserInterface &userInterface)
    : m_document(document)
    , m_userInterface(userInterface)
{
}

ExportReport Exporter::makeLocalizedFiles(const QList<const LocFile *> &files, std::optional<qsizetype> entriesWithErrors)
{
    ExportReport report;
    if (files.isEmpty())
        return report;
    // The parameter hides the function of the same name, hence the qm:: in front. A count given by
    // the caller, zero included, spares the second check.
    if (!shouldExportDespiteErrors(entriesWithErrors ? *entriesWithErrors : qm::entriesWithErrors(files), m_userInterface)) {
        // The report then names the entry to review and has no folder, which sets it apart from a
        // cancelled panel, where both are empty.
        std::tie(report.reviewFile, report.reviewEntry) = firstEntryWithError(files);
        return report;
    }
    // The first file alone decides where the panel opens; the folder picked serves the whole list.
    const Word folder = selectLocalizedFolder(files.first()->path());
    if (!folder || folder->isEmpty())
        return report;
    report.folder = folder;
    // A downloaded bundle whose language folder is a link would have the files written anywhere.
    if (const QString bundle = enclosingBundle(*folder, bundleTypesResource());
        !bundle.isEmpty() && !resolvesInside(*folder, bundle)) {
        report.failures.append(failure(Failure::Kind::Unwritable,
                                       u"the folder is a link that leads out of the bundle; nothing was written"_s, *folder));
        return report;
    }
    // Settled once for all files before anything is written, so no question interrupts the loop.
    const QList<const LocFile *> unreadable = unreadableTargets(files, *folder);
    const bool replaceUnreadable = unreadable.isEmpty() || shouldReplaceUnreadable(unreadable);
    // The flag stays on until after the last alert below. No return may be added in between
    // without switching it off again.
    m_document.setLoadingFiles(true);
    // The dictionary is read and parsed while the files are written, for the merge that follows them.
    std::future<DictionaryFile::Reading> dictionaryRead;
    // Without a dictionary path the future stays invalid, which saveDictionary() tests for.
    if (const Word dictionary = m_document.dictionaryPath())
        dictionaryRead = DictionaryFile(*dictionary).readAhead();
    PlistDictionary pairs;
    QSet<QString> swept;
    // An export stopped halfway would leave a bundle half localized: it runs to its end.
    m_userInterface.beginProgress(localizedString(u"Exporting"_s), files.size(), false);
    qsizetype started = 0;
    for (const LocFile *file : files) {
        // The number passed is that of the files already dealt with: 0, 1, 2 for three files.
        // Skipped and failed files count too.
        m_userInterface.advanceProgress(started++);
        if (!replaceUnreadable && unreadable.contains(file)) {
            report.failures.append(failure(Failure::Kind::Unsupported,
                                           u"not replaced: its localized version could not be read ("_s
                                               + file->previousVersionError() + u"), and the export would put the "
                                                                                "base language in its place"_s,
                                           appendingPathComponent(*folder, file->fileName())));
            continue;
        }
        // A plain folder takes every file directly; in a bundle each source may belong to a
        // different resources folder.
        const Result<QString> target =
            m_bundle ? folderInBundle(*m_bundle, *folder, file->path()) : Result<QString>(*folder);
        if (!target) {
            report.failures.append(target.failure());
            continue;
        }
        // What a killed export left in the folder goes before this one writes there.
        if (!swept.contains(*target)) {
            // Once per target, before its first write: the set keeps later files from sweeping a
            // folder this export has already written into.
            removeLeftoversIn(*target);
            swept.insert(*target);
        }
        Result<PlistDictionary> written = file->makeLocalizedFileAt(*target);
        // Collected before the result is tested, so what the tools said about a file that failed
        // is reported as well.
        for (const QString &message : file->takeToolMessages())
            report.toolMessages.append(file->fileName() + u": "_s + message);
        if (!written) {
            report.failures.append(written.failure());
            continue;
        }
        ++report.written;
        // Reached by written files only, so a kept or failed file adds no pairs to the dictionary.
        mergeTranslations(pairs, *written);
    }
    m_userInterface.endProgress();
    // Runs even when no file was written and pairs is empty. The progress is ended first because
    // saving may show an alert.
    const Result<QString> dictionary = saveDictionary(pairs, std::move(dictionaryRead));
    if (dictionary)
        report.dictionaryWrittenTo = *dictionary;
    else
        report.failures.append(dictionary.failure());
    if (!report.toolMessages.isEmpty())
        tellToolMessages(report.toolMessages);
    m_document.setLoadingFiles(false);
    m_document.saveSpellCheck();
    return report;
}

QList<const LocFile *> Exporter::unreadableTargets(const QList<const LocFile *> &files, const QString &folder) const
{
    QList<const LocFile *> unreadable;
    // Both conditions are needed: a file that could not be read but has no counterpart in this
    // folder has nothing to lose and raises no question.
    for (const LocFile *file : files)
        if (!file->previousVersionError().isEmpty() && fileExistsAtPath(appendingPathComponent(folder, file->fileName())))
            unreadable.append(file);
    return unreadable;
}

bool Exporter::shouldReplaceUnreadable(const QList<const LocFile *> &files)
{
    QStringList names;
    for (const LocFile *file : files)
        names.append(file->fileName());
    AlertRequest question(Question::ConfirmReplaceUnreadableFiles);
    question.title = localizedString(u"Some localized files could not be read"_s);
    question.message = fillTemplate(localizedString(u"The localized versions of %@ could not be read when they were "
                                                    "added, so their translations are not in the project. Exporting "
                                                    "replaces them with files in the base language."_s),
                                    names.join(u", "_s));
    question.defaultButton = localizedString(u"Keep Them"_s);
    question.alternateButton = localizedString(u"Replace Anyway"_s);
    question.sheet = true;
    // Any answer but "Replace Anyway" keeps the existing files.
    return m_userInterface.runAlert(question) == AlertRequest::AlternateReturn;
}

void Exporter::tellToolMessages(const QStringList &messages)
{
    AlertRequest notice(Question::ReportToolMessages);
    notice.title = localizedString(u"The interface tools reported problems"_s);
    notice.message = messages.join(u'\n');
    notice.defaultButton = localizedString(u"OK"_s);
    m_userInterface.runAlert(notice);
}

// The panel opens beside what an export most likely goes into, with it selected, so that the default
// button takes it at once: the outermost bundle that holds the source, else the language folder
// beside the source's own.
void Exporter::startAtExportTarget(OpenPanelRequest &request, const Word &sourcePath, const QStringList &bundleTypes) const
{
    if (!sourcePath) {
        request.directory = QDir::homePath();
        return;
    }
    // Two steps up drop the file name and its language folder: /P/en.lproj/L.strings gives /P.
    const QString resources = deletingLastPathComponent(deletingLastPathComponent(*sourcePath));
    const QStringList parts = QDir::cleanPath(resources).split(u'/');
    // Going from the root down finds the outermost bundle. With "app" as a bundle type,
    // /A/B.app/Contents/Resources splits into "", "A", "B.app" and so on; the match at index 2
    // opens the panel in /A with B.app selected.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (bundleTypes.contains(pathExtension(parts.at(i)))) {
            request.directory = parts.first(i).join(u'/');
            request.fileName = parts.at(i);
            return;
        }
    }
    request.directory = resources;
    if (const Word target = languageFolderIn(resources, m_document.locLangTo()))
        request.fileName = lastPathComponent(*target);
}

Word Exporter::selectLocalizedFolder(const Word &sourcePath)
{
    const QStringList bundleTypes = bundleTypesResource();
    // Cleared so that a bundle chosen in an earlier call can't redirect the files of this one.
    m_bundle = std::nullopt;
    // Goes round again only when the overwrite warning is declined; every other path returns.
    for (;;) {
        OpenPanelRequest request(Question::ChooseExportFolder);
        startAtExportTarget(request, sourcePath, bundleTypes);
        request.message = localizedString(u"Select folder to save localized files"_s);
        request.prompt = localizedString(u"Export"_s);
        request.canChooseFiles = true;
        request.canChooseDirectories = true;
        request.canCreateDirectories = true;
        request.allowedExtensions = bundleTypes;
        const std::optional<QStringList> chosen = m_userInterface.runOpenPanel(request);
        if (!chosen || chosen->isEmpty())
            return std::nullopt;
        const QString folder = chosen->first();
        // A plain folder is taken without a warning, and m_bundle stays empty, so all files go
        // straight into it.
        if (!bundleTypes.contains(pathExtension(folder)))
            return folder;
        m_bundle = folder;
        const Word candidate = existingBundleTargetFolder(folder);
        // Nothing to overwrite means nothing to ask. If no folder name can be found the result is
        // none, which the caller treats like a cancelled panel.
        if (!candidate)
            return newBundleTargetFolder(folder);
        AlertRequest warning(Question::ConfirmOverwriteLanguageFolder);
        warning.title = localizedString(u"Quillmere may overrite resources"_s);
        warning.message = fillTemplate(localizedString(u"There is a -name- folder in the package you've chosen and "
                                                       "Quillmere may be going to overwrite resources."_s),
                                       lastPathComponent(*candidate));
        warning.defaultButton = localizedString(u"OK"_s);
        warning.alternateButton = localizedString(u"Cancel"_s);
        if (m_userInterface.runAlert(warning) == AlertRequest::DefaultReturn)
            return candidate;
        // The declined bundle is forgotten before the panel opens again, since the next choice may
        // be a plain folder or a cancel.
        m_bundle = std::nullopt;
    }
}

// The folder of the target language in the bundle's resources: by key, by abbreviation, or by any
// name the Language table maps to it.
Word Exporter::existingBundleTargetFolder(const QString &bundle) const
{
    return languageFolderIn(appendingPathComponent(bundle, u"Contents/Resources"_s), m_document.locLangTo());
}

Word Exporter::newBundleTargetFolder(const QString &bundle) const
{
    const QString resources = appendingPathComponent(bundle, u"Contents/Resources"_s);
    const QString name = newLanguageFolderName(resources, m_document.locLangTo());
    // An empty name must stop here: joined to the resources path it would not name a language
    // folder.
    if (name.isEmpty())
        return std::nullopt;
    // One level only: a bundle without Contents/Resources gets no new folders.
    QDir(resources).mkdir(name);
    return appendingPathComponent(resources, name);
}

Result<QString> Exporter::folderInBundle(const QString &bundle, const QString &mainFolder, const QString &sourcePath) const
{
    // The format may be null for a path none matches; such a file takes the ordinary route by
    // language folder.
    const FileFormat *format = formatForPath(sourcePath, m_document.formatEnvironment());
    if (format && format->holdsEveryLanguage()) {
        const QString relative = pathInSourceBundle(deletingLastPathComponent(sourcePath));
        const QString own = appendingPathComponent(bundle, relative);
        // This folder has to exist already and is not made. A source outside any bundle has an
        // empty relative path and fails here too.
        if (relative.isEmpty() || !QFileInfo(own).isDir())
            return failure(Failure::Kind::NotFound, u"the bundle exported into has no "_s + relative + u" for this file"_s,
                           sourcePath);
        return own;
    }
    const QString relative = resourcesInSourceBundle(sourcePath);
    // Covers a source in no bundle as well as one in the outer bundle's own resources; both share
    // the folder already chosen.
    if (relative.isEmpty() || relative == u"Contents/Resources")
        return mainFolder;
    const QString resources = appendingPathComponent(bundle, relative);
    // An inner bundle that the target lacks is a failure for this file, not a reason to build its
    // folders.
    if (!QFileInfo(resources).isDir())
        return failure(Failure::Kind::NotFound, u"the bundle exported into has no "_s + relative + u" for this file"_s,
                       sourcePath);
    // An existing folder is used without a question; the overwrite warning concerned the main
    // folder only.
    if (const Word existing = languageFolderIn(resources, m_document.locLangTo()))
        return *existing;
    const QString name = newLanguageFolderName(resources, m_document.locLangTo());
    if (name.isEmpty() || !QDir(resources).mkdir(name))
        return failure(Failure::Kind::Unwritable, u"no language folder could be made in "_s + resources, sourcePath);
    return appendingPathComponent(resources, name);
}

QString Exporter::resourcesInSourceBundle(const QString &sourcePath)
{
    // Removes the file name and the language folder, so with "app" as a bundle type
    // /S/X.app/Contents/Resources/en.lproj/L.strings gives "Contents/Resources".
    return pathInSourceBundle(deletingLastPathComponent(deletingLastPathComponent(sourcePath)));
}

QString Exporter::pathInSourceBundle(const QString &path)
{
    const QStringList bundleTypes = bundleTypesResource();
    const QStringList parts = QDir::cleanPath(path).split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // The first match from the root is the outermost bundle, and inner ones stay in the
        // result. A path that ends at the bundle itself gives an empty string, the same as a path
        // in none.
        if (bundleTypes.contains(pathExtension(parts.at(i))))
            return parts.sliced(i + 1).join(u'/');
    }
    return {};
}

Result<QString> Exporter::saveDictionary(const PlistDictionary &pairs, std::future<DictionaryFile::Reading> dictionaryRead)
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Paired with the notification at the end, which is posted on failure as well; a return in
    // between would leave observers with the first one alone.
    center.post(dictWillExportFileNotification(), &m_document);
    const Word path = m_document.dictionaryPath();
    // Stands as the result when the language pair has no dictionary path.
    Result<QString> written = failure(Failure::Kind::Unsupported, u"the language pair has no dictionary"_s);
    if (path) {
        QString target = *path;
        std::optional<DictionaryFile::Reading> earlier;
        // Calling get() on an invalid future is undefined, so the default argument must be caught
        // here. On a valid one it waits until the reading is done.
        if (dictionaryRead.valid())
            earlier = dictionaryRead.get();
        Status status = DictionaryFile(target).mergePairs(pairs, std::move(earlier));
        // A file that does not read is never replaced: the pairs go beside it.
        const bool unreadable = !status && status.failure().kind == Failure::Kind::Malformed;
        // Only a malformed file leads to the side file; other failures are returned as they are.
        if (unreadable) {
            target += u".new"_s;
            // For "de.plist" this is "de.plist.new". The earlier reading is not passed, as it came
            // from the original file.
            status = DictionaryFile(target).mergePairs(pairs);
        }
        written = status ? Result<QString>(target) : Result<QString>(status.failure());
        // Told only once the pairs are saved; if the side file fails too, the caller gets that
        // failure instead.
        if (unreadable && status) {
            AlertRequest notice(Question::ReportDictionarySetAside);
            notice.title = localizedString(u"The dictionary could not be read"_s);
            notice.message = fillTemplate(localizedString(u"The dictionary file was left as it was. The new "
                                                          "translations were saved in %@."_s),
                                          lastPathComponent(target));
            notice.defaultButton = localizedString(u"OK"_s);
            m_userInterface.runAlert(notice);
        }
    }
    center.post(dictExportFileAndAddEntriesNotification(), &m_document);
    return written;
}

} // namespace qm
