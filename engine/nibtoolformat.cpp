/*
 * Reads and writes interface files by running an external tool as a child process. A read returns
 * at once: a helper object owned by the file gathers the tool's output on the event loop, runs the
 * tool a second time when translations were supplied, merges both outputs into entries and then
 * completes the file. A write blocks instead: it hands the tool a temporary strings file made from
 * the entries and puts the result in place only after the tool succeeded. Reading from two
 * ready-made texts shares the merge step but starts no process.
 */
#include "engine/nibtoolformat.h"

#include "engine/inputmap.h"
#include "engine/interfacetool.h"
#include "engine/interfacewritetarget.h"
#include "engine/interfacetooltext.h"
#include "engine/locfile.h"
#include "engine/toolstringsfiles.h"
#include "platform/childprocess.h"
#include "platform/files.h"
#include "formats/plisttextreader.h"
#include "formats/propertylist.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// One read of one file: a run with the dictionary and previous version when either exists, then one
// without them. It belongs to the file, so a file released mid-read takes its runs with it.
class NibtoolRead : public QObject {
public:
    NibtoolRead(LocFile &file, const QString &tool)
        : QObject(&file)
        , m_file(file)
        , m_tool(tool)
    {
    }

    // With a dictionary or previous version on disk, the first output is only kept as the source
    // of translations, and a second run gives the base texts. With neither, a single run gives the
    // entries directly.
    void start(const QString &dictionaryPath, const QString &previousPath)
    {
        // Settled before any output is handled: the output arrives later, on the event loop.
        m_readNoDict = (!dictionaryPath.isEmpty() && fileExistsAtPath(dictionaryPath))
                       || (!previousPath.isEmpty() && fileExistsAtPath(previousPath));
        run(dictionaryPath, previousPath);
    }

private:
    void run(const QString &dictionaryPath, const QString &previousPath)
    {
        // The second run comes with empty paths and must not wipe the dictionary path noted by the
        // first, which is still needed when the outputs are merged.
        if (!dictionaryPath.isEmpty())
            m_tempDictPath = dictionaryPath;
        m_nibData.clear();
        auto *process =
            new ChildProcess(m_tool, NibtoolFormat::readArguments(m_file.path(), dictionaryPath, previousPath),
                             QFileInfo(m_file.path()).absolutePath(), this);
        connect(process, &ChildProcess::chunk, this,
                [this, process](const QByteArray &bytes) { standardOutput(*process, bytes); });
        // Deferred, because the process is still emitting its signal when this slot is called.
        connect(process, &ChildProcess::finished, process, &QObject::deleteLater);
        process->start();
    }

    void standardOutput(const ChildProcess &process, const QByteArray &bytes)
    {
        // An empty chunk marks the end of a run; anything else is only collected.
        if (!bytes.isEmpty()) {
            m_nibData.append(bytes);
            return;
        }
        noteFailure(process);
        // Decoded only once the run is complete, since a chunk may end inside a character: the two
        // bytes of "é" can arrive in separate chunks. The exchange also leaves the buffer empty.
        const QString output = NibtoolFormat::decodedOutput(std::exchange(m_nibData, {}));
        if (!m_readNoDict) {
            m_entries = NibtoolFormat::parseEntries(output);
        } else if (!m_nibResult) {
            // Set even when the output is empty: having a value, not having text, tells that the
            // first run is over. Otherwise an empty first output would start run after run.
            m_nibResult = output;
            run({}, {});
            return;
        } else {
            std::optional<PlistDictionary> dictionary;
            if (m_tempDictPath)
                dictionary = recordedInput(m_file, readInputMap(*std::exchange(m_tempDictPath, std::nullopt)));
            // The kept first output holds the translations, the current one the base texts;
            // swapping them would make the translations the base words.
            m_entries = NibtoolFormat::parseEntriesWithOriginal(*m_nibResult, output, dictionary ? &*dictionary : nullptr);
        }
        // Away from the tool's signals: an observer of the notification may release the file, and the
        // runs with it.
        QMetaObject::invokeMethod(this, &NibtoolRead::finish, Qt::QueuedConnection);
    }

    void noteFailure(const ChildProcess &process)
    {
        // The first failure stays: if both runs fail, the reason given is that of the run with the
        // dictionary and previous version.
        if (!m_failure.isEmpty())
            return;
        if (process.startFailure())
            m_failure = QFileInfo(m_tool).fileName() + u" could not be started: "_s + process.startFailure()->text;
        else if (process.crashed() || process.exitCode() != 0)
            m_failure = toolFailureText(m_tool, process.exitCode(), process.crashed(), process.standardError());
        else
            m_file.addToolMessages(QString::fromUtf8(process.standardError()));
    }

    // Touches nothing of this after the notification, which may release the file and this with it.
    void finish()
    {
        // Entries go in even after a failure, so a file can end up with both entries and an init
        // error, for example when only the first of two runs failed.
        for (std::unique_ptr<LocEntry> &entry : m_entries)
            m_file.appendEntry(std::move(entry));
        m_entries.clear();
        if (!m_failure.isEmpty())
            m_file.setInitError(m_failure);
        // The reference is copied out and the deletion queued beforehand, because completing the
        // read may destroy this object; that call therefore has to stay last.
        LocFile &file = m_file;
        deleteLater();
        file.setColor();
        file.completeAsynchronousRead();
    }

    LocFile &m_file;
    QString m_tool;
    QByteArray m_nibData;
    bool m_readNoDict = false;
    std::optional<QString> m_nibResult;
    std::optional<QString> m_tempDictPath;
    QString m_failure;
    // Holds the parsed entries between the last chunk and the queued finish().
    std::vector<std::unique_ptr<LocEntry>> m_entries;
};

} // namespace

std::unique_ptr<LocFile> LocFile::initWithPathDictEntryOriginalEntry(const QString &path, const QString &dictEntry,
                                                                     const QString &originalEntry,
                                                                     const FormatEnvironment &environment)
{
    if (!isInterfaceFilePath(path))
        return nullptr;
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<LocFile> file(new LocFile(path, environment));
    for (std::unique_ptr<LocEntry> &entry : NibtoolFormat::parseEntriesWithOriginal(dictEntry, originalEntry, nullptr))
        file->appendEntry(std::move(entry));
    // appendEntry() is silent, so the list is announced once here, before the shown entries are
    // built by a search without a key.
    file->announceAllEntries();
    file->searchEntryWithKey(std::nullopt);
    file->setColor();
    return file;
}

QStringList NibtoolFormat::extensions() const
{
    return {u"nib"_s, u"xib"_s};
}

void NibtoolFormat::read(LocFile &file, const QString &dictionaryPath, const QString &previousPath,
                         const FormatEnvironment &environment) const
{
    // Marked before the start, so that isReading() already holds when this returns. The helper is
    // not deleted here: the file is its parent.
    file.beginAsynchronousRead();
    (new NibtoolRead(file, environment.nibtoolPath))->start(dictionaryPath, previousPath);
}

QStringList NibtoolFormat::readArguments(const QString &interfacePath, const QString &dictionaryPath,
                                         const QString &previousPath)
{
    QStringList arguments{u"-L"_s, u"-8"_s};
    // The same existence test as in start(), which decides on the second run. With only a previous
    // version old.nib, the list is -L -8 -I /p/old.nib /p/a.nib.
    if (!previousPath.isEmpty() && fileExistsAtPath(previousPath))
        arguments << u"-I"_s << QFileInfo(previousPath).absoluteFilePath();
    if (!dictionaryPath.isEmpty() && fileExistsAtPath(dictionaryPath))
        arguments << u"-d"_s << QFileInfo(dictionaryPath).absoluteFilePath();
    arguments << QFileInfo(interfacePath).absoluteFilePath();
    return arguments;
}

QString NibtoolFormat::decodedOutput(const QByteArray &bytes)
{
    // A single malformed byte discards the whole text, so no replacement characters reach the
    // entries.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString() : text;
}

std::vector<std::unique_ptr<LocEntry>> NibtoolFormat::parseEntries(const QString &output)
{
    std::vector<std::unique_ptr<LocEntry>> entries;
    for (const QString &text : nibtoolEntryTexts(output))
        entries.push_back(LocEntry::initWithEntry(text));
    return entries;
}

std::vector<std::unique_ptr<LocEntry>> NibtoolFormat::parseEntriesWithOriginal(const QString &translated,
                                                                               const QString &untranslated,
                                                                               const PlistDictionary *dictionary)
{
    // The untranslated text decides which entries exist and in what order; a translation without a
    // counterpart there is dropped, and an entry without a translation keeps its base text.
    const ObjectReferenceIndex translations(translated);
    std::vector<std::unique_ptr<LocEntry>> entries;
    for (const QString &text : nibtoolEntryTexts(untranslated)) {
        std::unique_ptr<LocEntry> entry = LocEntry::initWithEntry(text);
        // nibtool prints its translations escaped: each goes in as the text it stands for.
        if (const std::optional<QString> translation = translations.localizedWordForEntry(text))
            entry->setLocalizedText(unescapeStringsText(*translation));
        // Comes after the translation is set, so that the check sees the entry's final text.
        entry->checkNeedToLocalizeWithDictionary(dictionary);
        entries.push_back(std::move(entry));
    }
    return entries;
}

QString NibtoolFormat::makeStringsText(const QList<LocEntry *> &entries)
{
    QString text;
    for (const LocEntry *entry : entries)
        text += entry->entry() + u"\n\n"_s;
    return text;
}

Result<PlistDictionary> NibtoolFormat::write(const LocFile &file, const QString &folder,
                                             const FormatEnvironment &environment) const
{
    // Another kind of file is no error here: nothing is written and no pairs are returned.
    if (!isInterfaceFilePath(file.path()))
        return PlistDictionary();
    ToolStringsFiles files;
    const QString stringsPath = files.newPath();
    if (stringsPath.isEmpty())
        return failure(Failure::Kind::Unwritable, u"no place for the translation strings file"_s, file.path());
    // Takes all entries, not the shown ones, so a filter or search does not drop translations from
    // the output.
    if (Status written = writeFileAtomically(stringsPath, makeStringsText(file.allEntries()).toUtf8()); !written)
        return written.failure();
    Result<InterfaceWriteTarget> target = InterfaceWriteTarget::inFolder(file.path(), folder);
    if (!target)
        return target.failure();
    const QFileInfo source(file.path());
    const Result<QString> run = runInterfaceTool(
        environment.nibtoolPath,
        {u"-8"_s, u"-d"_s, stringsPath, u"-w"_s, target->toolPath(), source.absoluteFilePath()}, source.absolutePath());
    // Read back before removeAll() deletes the file, and removed before the run is checked, so
    // that a failed run is cleaned up too.
    std::optional<PlistDictionary> pairs = dictionaryWithContentsOfFile(stringsPath);
    files.removeAll();
    if (!run)
        return run.failure();
    // Reached only after a successful run; a failed one returns before its output is committed.
    if (Status placed = target->commit(); !placed)
        return placed.failure();
    file.addToolMessages(*run);
    // If the strings file could not be read back, the write still succeeds, with no pairs for the
    // dictionary.
    return pairs ? std::move(*pairs) : PlistDictionary();
}

} // namespace qm
