/*
 * Keeps one localizable file's entries in two lists: the full one owns them, and the shown one
 * borrows those that pass the filter and search. A format picked by path fills the file on reading
 * and later writes its localized copy. The shown list is rebuilt from the full one, so entries
 * must be in place before a search. It changes only through assignEntries(), which drops the
 * lookup index before observers hear of it. The done count behind the status and colour is cached
 * until the full list or a done mark changes.
 */
#include "engine/locfile.h"

#include "engine/caselessmatcher.h"
#include "platform/files.h"
#include "platform/notificationcenter.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSet>

using namespace Qt::StringLiterals;

namespace qm {

LocFile::LocFile(const QString &path, const FormatEnvironment &environment)
    : m_path(path)
    , m_environment(environment)
{
}

LocFile::~LocFile()
{
    // A pending read's job goes first, while the entries it may refer to still exist.
    const QObjectList jobs = children();
    // QObject would delete its children only after this body has run, when the entries are already
    // gone, so the jobs are deleted by hand.
    qDeleteAll(jobs);
    qDeleteAll(m_allEntries);
}

// Returns null when no format takes the path. The previous path is stored before the format reads,
// and the final search with no key fills the shown list through the filter.
std::unique_ptr<LocFile> LocFile::initWithPath(const QString &path, const QString &dictionary,
                                               const QString &previousFile, const FormatEnvironment &environment)
{
    const FileFormat *format = formatForPath(path, environment);
    if (!format)
        return nullptr;
    std::unique_ptr<LocFile> file(new LocFile(path, environment));
    file->m_previousPath = previousFile;
    format->read(*file, dictionary, previousFile, environment);
    file->announceAllEntries();
    file->searchEntryWithKey(std::nullopt);
    return file;
}

void LocFile::addToolMessages(const QString &text) const
{
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts))
        if (!line.trimmed().isEmpty())
            m_toolMessages.append(line.trimmed());
}

QString LocFile::fileName() const
{
    return QFileInfo(m_path).fileName();
}

// Keeps the given order but drops entries this file doesn't own, and repeats: remove() succeeds
// once per entry. With a, b and c owned, the list b, a, b, x becomes b, a.
void LocFile::setEntries(const QList<LocEntry *> &entries)
{
    QSet<const LocEntry *> own;
    own.reserve(m_allEntries.size());
    for (const LocEntry *entry : m_allEntries)
        own.insert(entry);
    QList<LocEntry *> kept;
    kept.reserve(entries.size());
    for (LocEntry *entry : entries) {
        if (own.remove(entry))
            kept.append(entry);
    }
    assignEntries(std::move(kept));
}

// Takes ownership but tells no observer and leaves the shown list as it was; the caller announces
// and searches once all entries are in.
LocEntry *LocFile::appendEntry(std::unique_ptr<LocEntry> entry)
{
    m_allEntries.append(entry.release());
    // The generation counts setCheck() calls, not changes to the list, so the cached count has to
    // be dropped here.
    m_doneCountValid = false;
    return m_allEntries.last();
}

void LocFile::setAllEntries(std::vector<std::unique_ptr<LocEntry>> entries)
{
    // The shown list must never point at a deleted entry, also while observers are told.
    assignEntries({});
    const QList<LocEntry *> old = std::exchange(m_allEntries, {});
    m_allEntries.reserve(qsizetype(entries.size()));
    for (std::unique_ptr<LocEntry> &entry : entries)
        m_allEntries.append(entry.release());
    m_doneCountValid = false;
    // The old entries go before the announcement, so observers find only the new list. The shown
    // list stays empty until the next reset or search.
    qDeleteAll(old);
    announceAllEntries();
}

void LocFile::announceAllEntries()
{
    emit allEntriesChanged();
}

void LocFile::resetEntries()
{
    assignEntries(shownEntries(nullptr));
}

// A none or empty key shows all that the filter lets through; this test also guards the
// dereference of the key below.
void LocFile::searchEntryWithKey(const Word &key)
{
    if (wordLength(key) == 0) {
        resetEntries();
        return;
    }
    const CaselessMatcher matcher(*key);
    assignEntries(shownEntries(&matcher));
}

// One pass for the filter and the search, so that observers hear of the new list once.
QList<LocEntry *> LocFile::shownEntries(const CaselessMatcher *matcher) const
{
    const EntryFilter &filter = m_environment.filter;
    QList<LocEntry *> shown;
    shown.reserve(m_allEntries.size());
    const qsizetype count = m_allEntries.size();
    QString buffer; // an entry's text read from a project, converted
    for (qsizetype i = 0; i < count; ++i) {
        LocEntry *entry = m_allEntries.at(i);
        // Entries and their texts lie all over the heap: ask for them a few turns ahead, so that a
        // keystroke over 100,000 entries does not wait on memory for each.
        if (i + 16 < count)
            m_allEntries.at(i + 16)->prefetch();
        // Finding the text reads the entry itself, which was asked for eight turns earlier and
        // should have arrived by now.
        if (i + 8 < count)
            m_allEntries.at(i + 8)->prefetchText();
        if (filter.ignoreEmptyWords && wordLength(entry->baseWord()) == 0 && wordLength(entry->localizedWord()) == 0)
            continue;
        if (filter.ignoreLocalizedWords && entry->isDone())
            continue;
        // Searches the whole entry text, so a key or a comment inside it matches too, but not the
        // separate comment field. It comes last because it may have to convert the text.
        if (matcher && !matcher->isFoundIn(entry->entryView(buffer)))
            continue;
        shown.append(entry);
    }
    return shown;
}

// A linear search in which the first of several entries with the same base word wins; a none or
// empty word finds nothing.
LocEntry *LocFile::entryForKey(const Word &baseWord) const
{
    if (wordLength(baseWord) == 0)
        return nullptr;
    for (LocEntry *entry : m_allEntries) {
        if (wordsEqual(entry->baseWord(), baseWord))
            return entry;
    }
    return nullptr;
}

// The index is built at the first call after the shown list changes, so later lookups need no
// scan. Gives -1 for an entry that isn't shown.
qsizetype LocFile::indexOfShownEntry(const LocEntry *entry) const
{
    if (!m_shownIndexValid) {
        m_shownIndex.clear();
        m_shownIndex.reserve(m_entries.size());
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            m_shownIndex.insert(m_entries.at(i), i);
        m_shownIndexValid = true;
    }
    return m_shownIndex.value(entry, -1);
}

PlistDictionary LocFile::dictionaryWithEntries() const
{
    PlistDictionary pairs;
    for (const LocEntry *entry : m_allEntries) {
        const Word base = entry->baseText();
        const Word translation = entry->localizedText();
        // Leaves out untranslated entries, whose translation equals the base word.
        if (base && translation && *base != *translation)
            pairs.insert(*base, *translation);
    }
    return pairs;
}

qsizetype LocFile::doneCount() const
{
    const quint64 generation = LocEntry::checkGeneration();
    // The generation is shared by all files: if 3 were counted at generation 7, a mark set in any
    // file makes it 8 and forces a recount here.
    if (!m_doneCountValid || m_doneCountGeneration != generation) {
        m_doneCount = std::count_if(m_allEntries.cbegin(), m_allEntries.cend(),
                                    [](const LocEntry *entry) { return entry->isDone(); });
        m_doneCountGeneration = generation;
        m_doneCountValid = true;
    }
    return m_doneCount;
}

QString LocFile::status() const
{
    return QString::number(doneCount()) + u'/' + QString::number(m_allEntries.size());
}

StatusColor LocFile::color() const
{
    // A file without entries is black, since 0 < 0 is false.
    return doneCount() < m_allEntries.size() ? StatusColor::Red : StatusColor::Black;
}

Result<PlistDictionary> LocFile::makeLocalizedFileAt(const QString &folder) const
{
    const FileFormat *format = formatForPath(m_path, m_environment);
    if (!format)
        return failure(Failure::Kind::Unsupported, u"no format writes this kind of file; it was not written"_s, m_path);
    const QString target = QDir(folder).filePath(fileName());
    // Checked before the format writes, as a link already standing at the target could send the
    // output elsewhere.
    if (!resolvesInside(target, folder))
        return failure(Failure::Kind::Unwritable,
                       u"the localized file is a link that leads out of the folder; it was not written"_s, target);
    return format->write(*this, folder, m_environment);
}

void LocFile::finishReadingFile()
{
    NotificationCenter::defaultCenter().post(finishReadingFileNotification(), this);
}

void LocFile::completeAsynchronousRead()
{
    // Cleared before the signals, so that observers already see the read as over.
    m_reading = false;
    announceAllEntries();
    searchEntryWithKey(std::nullopt);
    // An observer of the notification may release the file.
    const QPointer<LocFile> alive(this);
    finishReadingFile();
    if (alive)
        emit readingFinished();
}

void LocFile::assignEntries(QList<LocEntry *> entries)
{
    m_entries = std::move(entries);
    // The index must be invalid before the signal, or a slot asking for a position would get one
    // from the old list.
    m_shownIndexValid = false;
    m_shownIndex.clear();
    emit entriesChanged();
}

QVariant LocFile::valueForKey(QStringView key) const
{
    if (key == u"path")
        return m_path;
    if (key == u"initError")
        return m_initError;
    if (key == u"entries")
        return QVariant::fromValue(m_entries);
    if (key == u"allEntries")
        return QVariant::fromValue(m_allEntries);
    if (key == u"status")
        return status();
    if (key == u"color")
        return statusColorName(color());
    if (key == u"fileName")
        return fileName();
    return {};
}

bool LocFile::setValueForKey(QStringView key, const QVariant &value)
{
    if (key == u"entries" && value.canConvert<QList<LocEntry *>>()) {
        setEntries(value.value<QList<LocEntry *>>());
        return true;
    }
    // The full list can't be replaced by key: setting the very same list only announces it again,
    // and another one is refused.
    if (key == u"allEntries" && value.value<QList<LocEntry *>>() == m_allEntries) {
        announceAllEntries();
        return true;
    }
    if (key == u"color") {
        setColor();
        return true;
    }
    if (key == u"initError") {
        setInitError(value.toString());
        return true;
    }
    return false;
}

} // namespace qm
