/*
 * Merges pairs from string tables, application bundles, glossaries and translation memories into
 * the browser's list. importFiles() picks the import for each path by its suffix, gathers the
 * failures, then marks the list edited and saves once after the last path. Bundle files that are
 * still reading wait in m_pendingFiles, and their pairs are added when their notification arrives.
 * Undo works from a snapshot of the whole list, so it has to be pushed before an import adds its
 * pairs.
 */
#include "dictionary/dictimporter.h"

#include "dictionary/dictwindowcontroller.h"
#include "dictionary/glossary.h"
#include "dictionary/tmxexchange.h"
#include "engine/locfile.h"
#include "engine/stringsformat.h"
#include "engine/textoperations.h"
#include "platform/files.h"
#include "platform/undostack.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// Undo of an import: the list as it was before it. The import itself is done when this is pushed,
// and an undone import offers no redo.
class RestoreEntriesCommand : public UndoCommand {
public:
    RestoreEntriesCommand(DictWindowController *browser, DictEntryList entries)
        : m_browser(browser)
        , m_entries(std::move(entries))
    {
    }
    void redo() override {}
    void undo() override
    {
        m_browser->setEntriesArray(m_entries);
        m_browser->setEdited(true);
        // Since redo() is empty, a command kept after its undo would offer a redo that brings
        // nothing back.
        setObsolete(true);
    }

private:
    // Not owned: the browser must still exist when the command is undone.
    DictWindowController *m_browser;
    DictEntryList m_entries;
};

// Written without the dot, as QFileInfo::suffix() returns them. The comparison is case-sensitive,
// so "list.tmx" is imported and "list.TMX" is skipped.
const QString s_glossaryExtension = u"ad"_s;
const QString s_translationMemoryExtension = u"tmx"_s;

} // namespace

DictImporter::DictImporter(DictWindowController &browser)
    : m_browser(browser)
{
}

// Defined here because the header only forward-declares LocFile, and destroying the pending
// unique_ptrs needs the complete type.
DictImporter::~DictImporter() = default;

QStringList DictImporter::extensions(Source source, const QStringList &bundleFileTypes)
{
    switch (source) {
    case Source::StringTables: return StringsFormat().extensions();
    case Source::Applications: return bundleFileTypes;
    // A translation memory is a glossary from other tools: it comes in through the same import.
    case Source::Glossaries: return {s_glossaryExtension, s_translationMemoryExtension};
    }
    return {};
}

DictImportReport DictImporter::importFiles(const QStringList &paths, const QStringList &bundleFileTypes)
{
    DictImportReport report;
    const QStringList stringTables = extensions(Source::StringTables, bundleFileTypes);
    for (const QString &path : paths) {
        const QString extension = QFileInfo(path).suffix();
        Status imported = success();
        const bool missing = !QFileInfo::exists(path);
        // Missing glossaries and translation memories go on to their own imports, which return a
        // Status. A path with any other extension is skipped without an entry in the report,
        // whether it exists or not.
        if (missing && (stringTables.contains(extension) || bundleFileTypes.contains(extension)))
            imported = failure(Failure::Kind::NotFound, u"no such file"_s, path);
        else if (stringTables.contains(extension)) {
            if (!m_browser.addDictionaryFromFile(path))
                imported = failure(Failure::Kind::Malformed, u"not a strings file that reads"_s, path);
        } else if (bundleFileTypes.contains(extension))
            importDictionaryFromApp(path);
        else if (extension == s_glossaryExtension)
            imported = importDictionaryFromAdFile(path);
        else if (extension == s_translationMemoryExtension)
            imported = importDictionaryFromTmxFile(path);
        if (!imported)
            report.refused.append(imported.failure());
    }
    m_browser.setEdited(true);
    report.saved = m_browser.saveDictionary();
    return report;
}

void DictImporter::registerUndoOfImport()
{
    // The entries are captured at this call, so pairs added earlier would survive the undo.
    m_browser.undoManager()->push(new RestoreEntriesCommand(&m_browser, m_browser.entries()));
}

void DictImporter::importDictionaryFromApp(const QString &bundlePath)
{
    // One snapshot serves the whole bundle: pairs that arrive later through
    // importDictionaryFromLocFile() push none of their own.
    registerUndoOfImport();
    const QString dictionaryPath = m_browser.path();
    const QString fileName = QFileInfo(dictionaryPath).fileName();
    // The dictionary's file name selects the folders: "English-French.strings" leads to
    // English.lproj and French.lproj. Without both parts nothing is read.
    const Word baseKey = substringTo(fileName, u"-");
    const Word targetKey = substringFromTo(fileName, u"-", u".strings");
    if (!baseKey || !targetKey)
        return;
    const QString resources = bundlePath + u"/Contents/Resources/"_s;
    const QString baseFolder = resources + *baseKey + u".lproj"_s;
    const QString targetFolder = resources + *targetKey + u".lproj"_s;
    // Only the base folder is listed, not its subfolders; each target file is looked for under the
    // same name. A missing folder gives an empty list.
    const QStringList names =
        QDir(baseFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    // The pairs of the files read at once, merged together at the end: one pass over the list.
    std::vector<PlistDictionary> read;
    for (const QString &name : names) {
        if (!isSourceFileName(name))
            continue;
        std::unique_ptr<LocFile> file = LocFile::initWithPath(baseFolder + u'/' + name, dictionaryPath,
                                                              targetFolder + u'/' + name, m_environment);
        if (!file)
            continue;
        if (file->isReading()) {
            // nibtool's read ends on the event loop; its pairs come with its notification.
            LocFile *reading = file.get();
            // The observer is tied to this one file. Moving the unique_ptr below leaves the
            // LocFile at its address, so the pointer still identifies it.
            NotificationCenter::Observation observation = NotificationCenter::defaultCenter().addObserver(
                LocFile::finishReadingFileNotification(), reading,
                [this](const Notification &n) { importDictionaryFromLocFile(n); });
            m_pendingFiles.push_back({std::move(file), std::move(observation)});
            continue;
        }
        read.push_back(file->dictionaryWithEntries());
    }
    // The pointers are taken only once `read` is complete, because a push_back that reallocates
    // would leave them dangling.
    std::vector<const PlistDictionary *> maps;
    for (const PlistDictionary &pairs : read)
        maps.push_back(&pairs);
    m_browser.addDictionaries(maps);
}

void DictImporter::importDictionaryFromLocFile(const Notification &notification)
{
    const auto pending = std::find_if(m_pendingFiles.begin(), m_pendingFiles.end(), [&](const PendingRead &read) {
        return static_cast<const Object *>(read.file.get()) == notification.object;
    });
    if (pending == m_pendingFiles.end())
        return;
    // Ownership is released before the erase, which would otherwise destroy the file while it is
    // still posting.
    LocFile *file = pending->file.release();
    m_pendingFiles.erase(pending);
    m_browser.addDictionary(file->dictionaryWithEntries());
    // The file is still posting this notification: it goes once the delivery is over.
    file->deleteLater();
}

Status DictImporter::importDictionaryFromAdFile(const QString &path)
{
    registerUndoOfImport();
    const Result<QByteArray> bytes = readFile(path);
    if (!bytes)
        return bytes.failure();
    // A failed check does not end the import: the failure is kept, given the path, and returned
    // after the readable sets are added.
    Status whole = checkGlossaryData(*bytes);
    if (!whole) {
        Failure named = whole.failure();
        named.path = path;
        whole = named;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(*bytes);
    if (decoder.hasError())
        return whole;
    const Word originalShort = m_browser.originalLanguageShort();
    const Word localizeShort = m_browser.localizeLanguageShort();
    DictEntryList added;
    // Each set is a copy, so a reversed one can be turned round in place. In an English-French
    // dictionary, a French to English set "Ouvrir" = "Open" becomes "Open" = "Ouvrir" and then
    // passes the next test. Sets in other languages, or lacking either text, are dropped.
    for (GlossarySet set : readGlossarySets(text)) {
        if (wordsEqual(set.baseLanguage, localizeShort) && wordsEqual(set.translationLanguage, originalShort)) {
            std::swap(set.base, set.translation);
            std::swap(set.baseLanguage, set.translationLanguage);
        }
        if (wordsEqual(set.baseLanguage, originalShort) && wordsEqual(set.translationLanguage, localizeShort)
            && set.base && set.translation)
            added.append(std::make_shared<DictEntry>(set.base, set.translation));
    }
    if (!added.isEmpty())
        m_browser.appendEntries(added);
    return whole;
}

Status DictImporter::importDictionaryFromTmxFile(const QString &path)
{
    const Result<DictEntryList> added = dictEntriesOfTmxFile(path, wordText(m_browser.originalLanguageShort()),
                                                             wordText(m_browser.localizeLanguageShort()));
    if (!added)
        return added.failure();
    if (added->isEmpty())
        return success();
    // Pushed only after the read has produced pairs, so a refused or empty translation memory
    // leaves no undo step.
    registerUndoOfImport();
    m_browser.appendEntries(*added);
    return success();
}

} // namespace qm
