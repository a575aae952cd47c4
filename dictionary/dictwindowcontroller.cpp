/*
 * Keeps a list of key and value pairs in step with one strings file that other writers may change
 * too. Changes to the list end in entriesDidChange(), which marks it edited once notifications are
 * followed and works out the shown rows again; a change within one pair arrives through edit().
 * saveDictionary() compares three states: the list, the file as read under the lock, and
 * m_filePairs, the pairs the file held at the last read or write. Code that merges the file must
 * therefore update m_filePairs too, or a later save takes pairs removed here for new ones.
 */
#include "dictionary/dictwindowcontroller.h"

#include "dictionary/dictionarycleaner.h"
#include "dictionary/dictionarybackups.h"
#include "dictionary/dictionaryfile.h"
#include "dictionary/dictnotifications.h"
#include "engine/textoperations.h"
#include "platform/files.h"
#include "formats/propertylist.h"
#include "formats/stringsfilewriter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// Key and value together form one element, the unit in which a save compares list and file.
// toString() loses nothing, as pairsOfData() refuses a map with a value that is not a text.
QSet<std::pair<QString, QString>> pairSet(const PlistDictionary &pairs)
{
    QSet<std::pair<QString, QString>> set;
    set.reserve(pairs.size());
    for (const auto &[key, value] : pairs)
        set.insert({key, value.toString()});
    return set;
}

} // namespace

DictWindowController::DictWindowController(const QString &path, const std::optional<PlistDictionary> &languageTable,
                                           QObject *parent)
    : QObject(parent)
    , m_path(path)
    , m_importer(*this)
{
    // m_observing is still false here, so filling the list does not mark it edited, and closing an
    // untouched browser writes nothing.
    loadFile();
    readShortNames(languageTable);
}

DictWindowController::~DictWindowController()
{
    (void)saveDictionary();
}

// Merges the file into the list rather than replacing it, and sets m_readOnlyReason on failure
// without clearing it on success: to load again, empty both first, as restoreBackup() does. A
// missing file gives no pairs and no failure, so the browser stays writable.
void DictWindowController::loadFile()
{
    m_filePairs.clear();
    const Result<PlistDictionary> pairs = DictionaryFile::readPairs(m_path);
    if (!pairs) {
        m_readOnlyReason = pairs.failure().describe();
        return;
    }
    addDictionary(*pairs);
    m_filePairs = pairSet(*pairs);
}

// Relies on the save made at dictWillExportFileNotification(): once removals are in the file, this
// merge does not bring them back. After a failed read the list and m_filePairs both stay as they
// were.
void DictWindowController::addPairsOfOwnFile()
{
    const Result<PlistDictionary> pairs = DictionaryFile::readPairs(m_path);
    if (!pairs)
        return;
    addDictionary(*pairs);
    // The list now holds all of the file: a pair removed from the list later is removed on purpose.
    m_filePairs = pairSet(*pairs);
}

void DictWindowController::readShortNames(const std::optional<PlistDictionary> &languageTable)
{
    if (!languageTable)
        return;
    const Word original = originalLanguage();
    const Word localize = localizeLanguage();
    for (const auto &[number, record] : *languageTable) {
        const PlistValue *key = record.dictionary().value(u"key"_s);
        const PlistValue *abbreviation = record.dictionary().value(u"abbreviation"_s);
        if (!key || !key->isString())
            continue;
        // A matching record without an abbreviation sets the short name to none, and of several
        // matching records the last one counts.
        const Word shortName = abbreviation && abbreviation->isString() ? Word(abbreviation->toString()) : Word();
        if (wordsEqual(key->toString(), original))
            m_originalLanguageShort = shortName;
        else if (wordsEqual(key->toString(), localize))
            m_localizeLanguageShort = shortName;
    }
}

Result<QString> DictWindowController::setUnreadableFileAside()
{
    if (!isReadOnly())
        return failure(Failure::Kind::Unsupported, u"the dictionary file is not set aside: it reads well"_s, m_path);
    Result<QString> aside = DictionaryFile(m_path).setAside();
    // The list and its edited state stay. With m_filePairs empty, a pair found in a new file at
    // this path does not count as removed here, so the next save keeps it.
    if (aside) {
        m_readOnlyReason.clear();
        m_filePairs.clear();
    }
    return aside;
}

void DictWindowController::registerMyNotifications()
{
    if (m_observing)
        return;
    m_observing = true;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    m_observations.push_back(center.addObserver(dictEntryChangedNotification(), nullptr,
                                                [this](const Notification &n) { edit(n); }));
    m_observations.push_back(center.addObserver(dictExportFileAndAddEntriesNotification(), nullptr,
                                                [this](const Notification &) { addPairsOfOwnFile(); }));
    m_observations.push_back(center.addObserver(dictWillExportFileNotification(), nullptr,
                                                [this](const Notification &) { (void)saveDictionary(); }));
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { (void)saveDictionary(); });
}

void DictWindowController::setEdited(bool edited)
{
    if (m_edited == edited)
        return;
    m_edited = edited;
    emit editedChanged(edited);
}

void DictWindowController::setEntriesArray(DictEntryList entries)
{
    m_entries = std::move(entries);
    entriesDidChange();
}

// m_arrangedRows holds positions in m_entries, so it is out of date from the change of the list
// until search() has run. Slots on entriesChanged must not use those rows; arrangedRowsChanged
// tells when they fit again.
void DictWindowController::entriesDidChange()
{
    m_filter.invalidate();
    if (m_observing)
        setEdited(true);
    emit entriesChanged();
    search(m_searchText);
}

void DictWindowController::edit(const Notification &notification)
{
    // The observer names no particular object, so the sender is looked up by address among this
    // list's pairs, and a notice about another pair changes nothing here. The cast compares
    // addresses of the Object base, which may differ from those of the entries.
    const auto own = std::find_if(m_entries.cbegin(), m_entries.cend(), [&](const DictEntryPointer &entry) {
        return static_cast<const Object *>(entry.get()) == notification.object;
    });
    if (own == m_entries.cend())
        return;
    // The pair changes after this notice: fold the list again at the next search.
    m_filter.invalidate();
    setEdited(true);
}

bool DictWindowController::addDictionaryFromFile(const QString &path)
{
    const std::optional<PlistDictionary> pairs = dictionaryWithContentsOfFile(path);
    if (!pairs)
        return false;
    addDictionary(*pairs);
    return true;
}

void DictWindowController::addDictionary(const PlistDictionary &pairs)
{
    addDictionaries({&pairs});
}

// Builds the new list aside and assigns it once, so the signals come once for all maps. Key and
// value both count: with Open = Ouvrir listed, Open = Ouvre is still appended. The assignment is
// made even when no pair was new, and marks an observed list edited.
void DictWindowController::addDictionaries(const std::vector<const PlistDictionary *> &maps)
{
    DictEntryList list = m_entries;
    // The duplicate rule of sameEntry(), hashed, so that a merge stays linear in a large list;
    // merging the maps one after another gives the same list as one merge per map.
    QSet<std::pair<QString, QString>> listed;
    listed.reserve(list.size());
    for (const DictEntryPointer &entry : std::as_const(list)) {
        if (entry->key() && entry->value())
            listed.insert({*entry->key(), *entry->value()});
    }
    for (const PlistDictionary *pairs : maps) {
        list.reserve(list.size() + pairs->size());
        for (const auto &[key, value] : *pairs) {
            if (!value.isString())
                continue;
            std::pair<QString, QString> pair{key, value.toString()};
            if (listed.contains(pair))
                continue;
            list.append(std::make_shared<DictEntry>(pair.first, pair.second));
            // Within one map the keys are distinct: only a later map can repeat this pair.
            if (maps.size() > 1)
                listed.insert(std::move(pair));
        }
    }
    setEntriesArray(std::move(list));
}

// Merges by three states. With A in the list, A and B in m_filePairs, and A, B and C in the file,
// it writes A and C: B was known and has left the list, so it was removed here; C was unknown, so
// another writer added it, and it joins the list.
Status DictWindowController::saveDictionary()
{
    if (!m_edited)
        return success();
    if (isReadOnly())
        return failure(Failure::Kind::Unwritable,
                       u"the dictionary file is kept as it is until it is set aside: "_s + m_readOnlyReason, m_path);
    // The file as it is now may hold pairs that another writer (an export, another program) added since
    // this list was read: they are kept, and shown. A pair of the file that the list no longer has was
    // removed here and stays removed.
    DictEntryList added;
    // Filled inside the callback but applied only after update() succeeds, so a failed write
    // changes neither the list nor m_filePairs.
    QSet<std::pair<QString, QString>> written;
    const Status saved = DictionaryFile(m_path).update([&](const PlistDictionary &current) -> Result<QByteArray> {
        added.clear();
        written.clear();
        QString text;
        const auto append = [&](const QString &key, const QString &value) {
            // Escaped so that the file reads back to exactly these texts, backslashes included.
            text += stringsFileLine(key, value);
            written.insert({key, value});
        };
        for (const DictEntryPointer &entry : std::as_const(m_entries)) {
            // A row added in the table and left without a key or a value is not a pair.
            if (entry->key() && entry->value())
                append(*entry->key(), *entry->value());
        }
        for (const auto &[key, value] : current) {
            std::pair<QString, QString> pair{key, value.toString()};
            if (m_filePairs.contains(pair) || written.contains(pair))
                continue;
            added.append(std::make_shared<DictEntry>(pair.first, pair.second));
            append(pair.first, pair.second);
        }
        return text.toUtf8();
    });
    // A failed write leaves the list edited, so that nothing of it is taken for saved.
    if (!saved) {
        emit saveFailed(saved.failure());
        return saved;
    }
    m_filePairs = std::move(written);
    if (!added.isEmpty())
        appendEntries(added);
    // Has to come last: appendEntries() marks an observed list edited.
    setEdited(false);
    return success();
}

Status DictWindowController::restoreBackup(int number)
{
    const DictionaryBackups backups(m_path);
    const QList<DictionaryBackup> before = backups.backups();
    if (number < 1 || number > before.size())
        return failure(Failure::Kind::NotFound, u"there is no backup %1"_s.arg(number), m_path);
    // Saving unsaved edits keeps a copy of its own, which renumbers the copies: find the chosen one again.
    const QString chosen = before.at(number - 1).path;
    // Loading the backup discards the list, so edits that cannot be saved stop the restore.
    if (Status saved = saveDictionary(); !saved)
        return saved;
    const QList<DictionaryBackup> after = backups.backups();
    const auto found = std::find_if(after.cbegin(), after.cend(),
                                    [&](const DictionaryBackup &backup) { return backup.path == chosen; });
    if (found == after.cend())
        return failure(Failure::Kind::NotFound, u"the backup is no longer kept"_s, chosen);
    // List positions start at 0, backup numbers at 1. If the save put one new copy in front, the
    // chosen backup 2 now stands at position 2 and is restored as number 3.
    if (Status restored = backups.restore(int(found - after.cbegin()) + 1); !restored)
        return restored;
    // The reason and the list are emptied because loadFile() resets neither. A backup that does
    // not read sets the reason again, leaving the browser empty and read-only.
    m_readOnlyReason.clear();
    setEntriesArray({});
    loadFile();
    // Undo would bring back lists of the file that was replaced.
    m_undoManager.clear();
    setEdited(false);
    return success();
}

void DictWindowController::search(const QString &text)
{
    m_searchText = text;
    m_arrangedRows = m_filter.rowsFor(m_entries, text);
    emit arrangedRowsChanged();
}

// Until the row has both a key and a value, saves leave it out of the file and addDictionaries()
// ignores it when looking for duplicates.
DictEntryPointer DictWindowController::addEntry()
{
    auto entry = std::make_shared<DictEntry>();
    m_entries.append(entry);
    entriesDidChange();
    return entry;
}

// Matches entries by address, not by text: another row with the same key and value stays. When
// nothing matches, no signal is sent and the edited state is kept.
void DictWindowController::removeEntries(const QList<DictEntryPointer> &entries)
{
    const QSet<const DictEntry *> leaving = [&] {
        QSet<const DictEntry *> set;
        for (const DictEntryPointer &entry : entries)
            set.insert(entry.get());
        return set;
    }();
    const qsizetype removed =
        m_entries.removeIf([&](const DictEntryPointer &entry) { return leaving.contains(entry.get()); });
    if (removed > 0)
        entriesDidChange();
}

QList<DictEntryPointer> DictWindowController::pollutedEntries() const
{
    QList<DictEntryPointer> polluted;
    for (const DictEntryPointer &entry : m_entries) {
        if (dictionaryPollutionOf(wordText(entry->key()), wordText(entry->value())))
            polluted.append(entry);
    }
    return polluted;
}

Result<qsizetype> DictWindowController::cleanDictionary()
{
    // Checked before the removal, or the list would lose pairs that no save could take out of the
    // file.
    if (isReadOnly())
        return failure(Failure::Kind::Unwritable, m_readOnlyReason, m_path);
    const QList<DictEntryPointer> polluted = pollutedEntries();
    if (polluted.isEmpty())
        return qsizetype(0);
    removeEntries(polluted);
    // Before registerMyNotifications() a removal does not mark the list edited, and
    // saveDictionary() would return without writing. If the write fails, the pairs are gone from
    // the list only, and it stays edited for a later save.
    setEdited(true);
    if (Status saved = saveDictionary(); !saved)
        return saved.failure();
    return polluted.size();
}

QString DictWindowController::name() const
{
    // Only the last suffix is cut: en-fr.strings gives en-fr, the name both languages are taken
    // from.
    return QFileInfo(m_path).completeBaseName();
}

Word DictWindowController::originalLanguage() const
{
    return substringTo(name(), u"-");
}

Word DictWindowController::localizeLanguage() const
{
    return substringFrom(name(), u"-");
}

void DictWindowController::appendEntries(const DictEntryList &entries)
{
    m_entries.append(entries);
    entriesDidChange();
}

// An unknown key and a language that is none both give an invalid QVariant, so the caller cannot
// tell them apart.
QVariant DictWindowController::valueForKey(QStringView key) const
{
    const auto word = [](const Word &w) { return w ? QVariant(*w) : QVariant(); };
    if (key == u"path")
        return m_path;
    if (key == u"name")
        return name();
    if (key == u"originalLanguage")
        return word(originalLanguage());
    if (key == u"localizeLanguage")
        return word(localizeLanguage());
    if (key == u"originalLanguageShort")
        return word(m_originalLanguageShort);
    if (key == u"localizeLanguageShort")
        return word(m_localizeLanguageShort);
    if (key == u"edited")
        return m_edited;
    return {};
}

} // namespace qm
