#include "document/mydocument.h"

#include "dictionary/dictcontroller.h"
#include "document/entryfiltersettings.h"
#include "document/languagetable.h"
#include "document/pathnames.h"
#include "engine/locarchiving.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "engine/localizedstrings.h"
#include "formats/archivedecoder.h"
#include "formats/archiver.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "formats/unarchiver.h"
#include "platform/userdefaults.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// An invalid variant or one that doesn't convert, such as "abc", gives none, while the text "3"
// gives 3.
std::optional<qint64> languageNumber(const QVariant &value)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return value.isValid() && ok ? std::optional<qint64>(number) : std::nullopt;
}

QVariant languageVariant(std::optional<qint64> number)
{
    return number ? QVariant(qlonglong(*number)) : QVariant();
}

QVariant wordVariant(const Word &word)
{
    return word ? QVariant(*word) : QVariant();
}

// An exceeded limit keeps its kind so callers can tell it from damaged data; every other cause
// becomes Malformed. The cause's own text is kept at the end of the message.
Failure notAProject(const Failure &cause)
{
    return failure(cause.kind == Failure::Kind::LimitExceeded ? cause.kind : Failure::Kind::Malformed,
                   u"not a readable project file: "_s + cause.text);
}

} // namespace

MyDocument::MyDocument(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_title(u"Title"_s)
    , m_locLangFrom(defaults.value(settings::baseLanguage))
    , m_locLangTo(defaults.value(settings::targetLanguage))
{
    connect(&m_undoStack, &UndoStack::cleanChanged, this, &MyDocument::emitEditedIfChanged);
}

MyDocument::~MyDocument() = default;

void MyDocument::setTitle(const QString &title)
{
    m_title = title;
    emit titleChanged();
}

void MyDocument::setLocLangFrom(std::optional<qint64> language)
{
    m_locLangFrom = language;
    emit locLangFromChanged();
}

void MyDocument::setLocLangTo(std::optional<qint64> language)
{
    m_locLangTo = language;
    emit locLangToChanged();
}

FormatEnvironment MyDocument::formatEnvironment() const
{
    FormatEnvironment environment = m_environment;
    environment.targetLanguage = wordText(targetLanguageAbbreviation());
    environment.baseLanguageFolders = languageFolderNames(m_locLangFrom);
    return environment;
}

void MyDocument::setFiles(std::vector<std::unique_ptr<LocFile>> files)
{
    // Must come before the assignment, which destroys the old files and with them the entries that
    // the undo steps point to.
    forgetEntryEdits();
    m_files = std::move(files);
    emit filesChanged();
}

std::vector<std::unique_ptr<LocFile>> MyDocument::takeFiles()
{
    forgetEntryEdits();
    // No filesChanged() is sent here: the views still hold pointers to the files, and the
    // setFiles() that gives them back reports the change.
    return std::exchange(m_files, {});
}

void MyDocument::forgetEntryEdits()
{
    if (m_undoStack.count() == 0)
        return;
    // clear() makes the stack clean, so unsaved steps are first moved into the change count. With
    // two unsaved steps and a count of 0, the count becomes 1 and the document stays edited, with
    // no moment in between where it looks saved.
    if (!m_undoStack.isClean())
        ++m_changeCount;
    m_undoStack.clear();
    emitEditedIfChanged();
}

void MyDocument::editEntries(const QString &actionText, const QList<LocEntry *> &entries,
                             const std::function<void(LocEntry &)> &edit, EntryEditCommand::Kind kind)
{
    std::vector<EntryEditCommand::Change> changes;
    for (LocEntry *entry : entries) {
        if (!entry)
            continue;
        const EntryEditCommand::State before = EntryEditCommand::stateOf(*entry);
        edit(*entry);
        EntryEditCommand::State after = EntryEditCommand::stateOf(*entry);
        if (after.text != before.text || after.done != before.done)
            changes.push_back({entry, before, std::move(after)});
    }
    if (changes.empty())
        return;
    QList<LocEntry *> edited;
    if (kind != EntryEditCommand::Kind::Typing) {
        edited.reserve(qsizetype(changes.size()));
        for (const EntryEditCommand::Change &change : changes)
            edited.append(change.entry);
    }
    m_undoStack.push(new EntryEditCommand(actionText, std::move(changes), kind,
                                          [this](const std::vector<EntryEditCommand::Change> &restored) {
                                              QList<LocEntry *> list;
                                              list.reserve(qsizetype(restored.size()));
                                              for (const EntryEditCommand::Change &change : restored)
                                                  list.append(change.entry);
                                              emit entriesRestored(list);
                                          }));
    if (!edited.isEmpty())
        emit entriesEdited(edited);
}

void MyDocument::typeTranslation(LocEntry *entry, const QString &translation)
{
    // Capturing by reference is enough because editEntries() runs the edit before it returns. A
    // null entry is skipped there, so typing with no entry selected changes nothing.
    editEntries(
        localizedString(u"Typing"_s), {entry}, [&](LocEntry &edited) { edited.setLocalizedWord(translation); },
        EntryEditCommand::Kind::Typing);
}

void MyDocument::replaceTranslation(LocEntry *entry, const QString &translation)
{
    editEntries(localizedString(u"Take Translation"_s), {entry},
                [&](LocEntry &edited) { edited.setLocalizedWord(translation); });
}

void MyDocument::setEntriesDone(const QList<LocEntry *> &entries, bool done)
{
    editEntries(done ? localizedString(u"Mark Done"_s) : localizedString(u"Mark Not Done"_s), entries,
                [done](LocEntry &entry) { entry.setCheck(done); });
    if (done && !entries.isEmpty())
        emit entriesFinished();
}

LocFile *MyDocument::appendFile(std::unique_ptr<LocFile> file)
{
    m_files.push_back(std::move(file));
    emit filesChanged();
    // The pointer stays good while the document owns the file, even when the vector grows, since
    // only the owning pointers move. Listeners of filesChanged() must not remove or add files, as
    // the last element is read after they have run.
    return m_files.back().get();
}

void MyDocument::setLoadingFiles(bool loading)
{
    m_loadingFiles = loading;
    emit loadingFilesChanged();
}

Word MyDocument::languageKeyForLanguage(std::optional<qint64> language)
{
    return languageField(languageDictionary(), language, u"key"_s);
}

Word MyDocument::languageAbbreviationForLanguage(std::optional<qint64> language)
{
    return languageField(languageDictionary(), language, u"abbreviation"_s);
}

Word MyDocument::folderNameForKey(const Word &key)
{
    // A key names one folder or file name part: nothing that reaches out of the folder it is put in.
    if (!key || !isPlainFileName(*key))
        return std::nullopt;
    return *key + u".lproj"_s;
}

QStringList MyDocument::languageFolderNames(std::optional<qint64> language)
{
    QStringList names;
    for (const Word &key : {languageKeyForLanguage(language), languageAbbreviationForLanguage(language)}) {
        if (const Word folder = folderNameForKey(key); folder && !names.contains(*folder))
            names.append(*folder);
    }
    return names;
}

Word MyDocument::dictionaryPath() const
{
    const Word base = baseLanguageKey();
    // The folder name checks come first because they fail for a key that is none; only after them
    // may base and target be dereferenced.
    const Word target = targetLanguageKey();
    // The dictionary's name is split at its first "-" to find the pair again.
    if (!folderNameForKey(base) || !folderNameForKey(target) || base->contains(u'-') || target->contains(u'-'))
        return std::nullopt;
    return QDir(applicationSupportPathForName(productName())).filePath(*base + u'-' + *target + u".strings"_s);
}

void MyDocument::setDictController(DictController *panel)
{
    // The panel is not owned: the guarded pointer turns null when the panel is destroyed, and
    // resetDictionaryPath() then does nothing.
    m_dictController = panel;
}

void MyDocument::resetDictionaryPath()
{
    // No usable pair empties the panel.
    if (m_dictController)
        m_dictController->setPath(dictionaryPath().value_or(QString()));
}

void MyDocument::saveSpellCheck()
{
    m_defaults.setValue(settings::continuousSpellChecking, m_continuousSpellChecking);
    (void)m_defaults.synchronize(); // the desktop program reports no failure here
}

QByteArray MyDocument::dataRepresentationOfType(const QString &type)
{
    Q_UNUSED(type);
    saveSpellCheck();
    // The files form a complete archive of their own, stored below as plain data under "files".
    const QByteArray files = archivedDataWithFiles(m_files);
    // A value that is none is left out, as the platform cannot store it; it reads back as none.
    const qsizetype count = 1 + (m_title.isNull() ? 0 : 1) + (m_locLangFrom ? 1 : 0) + (m_locLangTo ? 1 : 0);
    return Archiver::archivedDataWithRootObject([&](Archiver &coder) {
        coder.encodeObject(archiving::NSMutableDictionary, [&] {
            // The count has to equal the number of pairs that follow, each a key directly before
            // its value. With a title, a base language and no target it is 1 + 1 + 1 + 0 = 3,
            // "files" being the pair that is always written.
            coder.encodeCount(count);
            if (!m_title.isNull()) {
                coder.encodeString(u"title");
                coder.encodeString(m_title);
            }
            if (m_locLangFrom) {
                coder.encodeString(u"locLangFrom");
                coder.encodeNumber(*m_locLangFrom);
            }
            if (m_locLangTo) {
                coder.encodeString(u"locLangTo");
                coder.encodeNumber(*m_locLangTo);
            }
            coder.encodeString(u"files");
            coder.encodeData(files);
        });
    });
}

Status MyDocument::loadDataRepresentation(const QByteArray &data, const QString &type)
{
    Q_UNUSED(type);
    // Read front to back as it was written, the files' archive where it lies in the data: a project
    // of a million entries is never held as a tree of archived objects, nor copied.
    SequentialUnarchiver unarchiver(data);
    Result<ArchiveDecoder> map = unarchiver.decodeRootObject(kArchivedDictionaryClasses);
    if (!map)
        return notAProject(map.failure());
    Result<qint64> count = map->decodeInteger();
    if (!count)
        return notAProject(count.failure());
    if (*count < 0)
        return notAProject(failure(Failure::Kind::Malformed, u"a map whose count does not match its entries"_s));

    QString title;
    std::optional<qint64> from;
    std::optional<qint64> to;
    std::vector<std::unique_ptr<LocFile>> files;
    FormatEnvironment environment = m_environment;
    environment.filter = entryFilterFromDefaults(m_defaults);
    for (qint64 i = 0; i < *count; ++i) {
        Result<ArchivedValue> keyValue = map->decodeObject();
        if (!keyValue)
            return notAProject(keyValue.failure());
        Result<QString> key = archivedString(*keyValue);
        if (!key)
            return notAProject(key.failure());
        if (*key == u"files") {
            Result<QByteArray> bytes = map->decodeDataInPlace();
            if (!bytes)
                return notAProject(bytes.failure());
            Result<std::vector<std::unique_ptr<LocFile>>> read = unarchiveFilesWithData(*bytes, environment, data);
            if (!read)
                return notAProject(read.failure());
            files = std::move(read).value();
            continue;
        }
        Result<ArchivedValue> value = map->decodeObject();
        if (!value)
            return notAProject(value.failure());
        if (*key == u"title") {
            Result<QString> text = archivedString(*value);
            if (!text)
                return notAProject(text.failure());
            title = *text;
        } else if (*key == u"locLangFrom" || *key == u"locLangTo") {
            Result<qint64> number = archivedInteger(*value);
            if (!number)
                return notAProject(number.failure());
            (*key == u"locLangFrom" ? from : to) = *number;
        }
    }
    if (Status done = map->finish(); !done)
        return notAProject(done.failure());
    if (Status done = unarchiver.finish(); !done)
        return notAProject(done.failure());
    // The project's target names the column and plural forms its files were read with.
    for (const std::unique_ptr<LocFile> &file : files) {
        FormatEnvironment read = file->environment();
        read.targetLanguage = wordText(languageAbbreviationForLanguage(to));
        read.baseLanguageFolders = languageFolderNames(from);
        file->setEnvironment(read);
    }
    setTitle(title);
    setLocLangFrom(from);
    setLocLangTo(to);
    setFiles(std::move(files));
    return success();
}

Status MyDocument::writeToFile(const QString &path)
{
    Status written = writeFileAtomically(path, dataRepresentationOfType(projectFileExtension()));
    if (written) {
        updateChangeCount(ChangeKind::Cleared);
        // A save killed in mid-write left its side file here; this one is whole, so that can go.
        removeLeftoversIn(QFileInfo(path).absolutePath());
    }
    return written;
}

Status MyDocument::readFromFile(const QString &path)
{
    Result<QByteArray> bytes = readFile(path);
    if (!bytes)
        return bytes.failure();
    Status loaded = loadDataRepresentation(*bytes, projectFileExtension());
    if (!loaded) {
        Failure named = loaded.failure();
        // The loader sees bytes and not their origin, so the path is added here.
        named.path = path;
        return named;
    }
    // Has to follow the load, whose setFiles() may have counted the old files' unsaved steps as a
    // change.
    updateChangeCount(ChangeKind::Cleared);
    return loaded;
}

void MyDocument::updateChangeCount(ChangeKind change)
{
    switch (change) {
    case ChangeKind::Done:
        ++m_changeCount;
        break;
    case ChangeKind::Undone:
        // The count may drop below zero: Undone right after a save gives -1, which differs from
        // the saved state and so counts as edited.
        --m_changeCount;
        break;
    case ChangeKind::Cleared:
        m_changeCount = 0;
        // setClean() signals nothing when the stack was clean already, so the check after the
        // switch is what reports a count that went back to 0.
        m_undoStack.setClean();
        break;
    }
    emitEditedIfChanged();
}

void MyDocument::emitEditedIfChanged()
{
    if (m_edited == isDocumentEdited())
        return;
    // Stored before the signal goes out, so a listener that causes another check doesn't get the
    // same news twice.
    m_edited = isDocumentEdited();
    emit editedChanged(m_edited);
}

QVariant MyDocument::valueForKey(QStringView key) const
{
    if (key == u"title")
        return m_title.isNull() ? QVariant() : QVariant(m_title);
    if (key == u"locLangFrom")
        return languageVariant(m_locLangFrom);
    if (key == u"locLangTo")
        return languageVariant(m_locLangTo);
    if (key == u"loadingFiles")
        return m_loadingFiles;
    if (key == u"files") {
        // The list holds borrowed pointers in document order, valid until the files are replaced
        // or taken.
        QList<LocFile *> files;
        files.reserve(qsizetype(m_files.size()));
        for (const std::unique_ptr<LocFile> &file : m_files)
            files.append(file.get());
        return QVariant::fromValue(files);
    }
    if (key == u"baseLanguageKey")
        return wordVariant(baseLanguageKey());
    if (key == u"targetLanguageKey")
        return wordVariant(targetLanguageKey());
    if (key == u"baseLanguageAbbreviation")
        return wordVariant(baseLanguageAbbreviation());
    if (key == u"targetLanguageAbbreviation")
        return wordVariant(targetLanguageAbbreviation());
    if (key == u"baseFolderName")
        return wordVariant(baseFolderName());
    if (key == u"targetFolderName")
        return wordVariant(targetFolderName());
    if (key == u"dictionaryPath")
        return wordVariant(dictionaryPath());
    // An unknown key gives an invalid variant, the same answer as a known key whose value is none.
    return {};
}

// The answer tells whether the key can be set, not whether the value made sense: "locLangTo" with
// an unusable value sets none and still gives true. "files" and the derived keys give false.
bool MyDocument::setValueForKey(QStringView key, const QVariant &value)
{
    if (key == u"title") {
        setTitle(value.isValid() ? value.toString() : QString());
        return true;
    }
    if (key == u"locLangFrom") {
        setLocLangFrom(languageNumber(value));
        return true;
    }
    if (key == u"locLangTo") {
        setLocLangTo(languageNumber(value));
        return true;
    }
    if (key == u"loadingFiles") {
        setLoadingFiles(value.toBool());
        return true;
    }
    return false;
}

} // namespace qm
