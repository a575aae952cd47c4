#include "engine/stringsformat.h"

#include "engine/inputmap.h"
#include "engine/locentry.h"
#include "engine/locfile.h"
#include "engine/textoperations.h"
#include "formats/piecewiseencoder.h"
#include "formats/plisttextreader.h"
#include "formats/propertylist.h"
#include "formats/stringsfilewriter.h"
#include "formats/stringsutf8reader.h"
#include "formats/textfile.h"
#include "formats/textposition.h"
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <bit>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

constexpr QStringView kObsoleteComment = u"/* Not in the base file: translations of texts the program supplies itself, kept from the previous version */";

bool isBinaryPropertyList(const QByteArray &bytes)
{
    return bytes.startsWith("bplist");
}

const QString *stringIn(const PlistDictionary *map, const QString &key)
{
    const PlistValue *value = map ? map->value(key) : nullptr;
    return value && value->isString() ? &value->text() : nullptr;
}

// The previous version's pairs the source has a key of, marked as the source's pairs look them up:
// the rest are kept after the source's pairs.
class PreviousVersion {
public:
    explicit PreviousVersion(const PlistDictionary *map)
        : m_map(map)
        , m_looked(map ? size_t(map->size()) : 0, false)
    {
    }

    const QString *translation(const QString &key)
    {
        const qsizetype at = m_map ? m_map->indexOf(key) : -1;
        if (at < 0)
            return nullptr;
        m_looked[size_t(at)] = true;
        const PlistValue &value = m_map->at(at).second;
        return value.isString() ? &value.text() : nullptr;
    }
    // The pairs of texts whose keys no translation() asked for, in the previous version's order.
    PlistDictionary pairsNotLookedUp() const
    {
        QList<PlistDictionary::Entry> pairs;
        for (qsizetype i = 0; m_map && i < m_map->size(); ++i) {
            const PlistDictionary::Entry &pair = m_map->at(i);
            if (!m_looked[size_t(i)] && pair.second.isString())
                pairs.append(pair);
        }
        return PlistDictionary::fromEntries(std::move(pairs));
    }

private:
    const PlistDictionary *m_map;
    std::vector<bool> m_looked;
};

// The previous version by key; else the dictionary by base text, then by key (dictionaries written
// before held keys).
const QString *translationOf(const StringsPair &pair, PreviousVersion &previous, const PlistDictionary *dictionary)
{
    const QString *translation = previous.translation(pair.key);
    if (!translation && !pair.value.isEmpty())
        translation = stringIn(dictionary, pair.value);
    if (!translation)
        translation = stringIn(dictionary, pair.key);
    return translation;
}

QString entryTextOf(const StringsPair &pair)
{
    QString keyStore;
    QString baseStore;
    const QStringView key = escapedStringsText(pair.key, keyStore);
    const QStringView base = escapedStringsText(pair.value, baseStore);
    QString text;
    text.reserve(key.size() + 3 * base.size() + 20);
    text.append(u"/* \"").append(key).append(u"\"=\"").append(base).append(u"\" */\n\"").append(base);
    text.append(u"\" = \"").append(base).append(u"\";");
    return text;
}

// The entry made with its base text, then given its translation and checked.
std::unique_ptr<LocEntry> entryTheLongWay(const StringsPair &pair, const QString *translation)
{
    std::unique_ptr<LocEntry> entry = LocEntry::initWithEntry(entryTextOf(pair));
    entry->setComment(pair.comment);
    if (translation) {
        entry->setLocalizedText(*translation);
        entry->checkNeedToLocalize();
    }
    return entry;
}

// The same entry with its translation in place from the start. The entry's rules find the value
// after the first " = \"" and the interface tool's mark "; ObjectID = \"", and an escaped text holds
// no line break and no quote its own: without an "=" in the key and both texts, the text's only "="
// are its own. Then a translated entry is done (it differs from the base text, or checking it finds
// it the same), and an untranslated one only when its base text is empty or a space.
std::unique_ptr<LocEntry> entryOf(const StringsPair &pair, const QString *translation)
{
    QString keyStore;
    QString baseStore;
    QString translationStore;
    const QStringView key = escapedStringsText(pair.key, keyStore);
    const QStringView base = escapedStringsText(pair.value, baseStore);
    const QStringView localized = translation ? escapedStringsText(*translation, translationStore) : base;
    if (key.contains(u'=') || base.contains(u'=') || localized.contains(u'='))
        return entryTheLongWay(pair, translation);
    constexpr QStringView commentStart = u"/* \"";
    constexpr QStringView commentMiddle = u"\"=\"";
    constexpr QStringView commentEnd = u"\" */\n\"";
    constexpr QStringView lineMiddle = u"\" = \"";
    constexpr QStringView lineEnd = u"\";";
    QString text;
    text.reserve(commentStart.size() + key.size() + commentMiddle.size() + 2 * base.size() + commentEnd.size()
                 + lineMiddle.size() + localized.size() + lineEnd.size());
    text.append(commentStart).append(key).append(commentMiddle).append(base).append(commentEnd).append(base);
    text.append(lineMiddle).append(localized).append(lineEnd);
    const bool done = translation || base.isEmpty() || base == u" ";
    return LocEntry::initWithReadEntry(std::move(text), pair.comment, done);
}

// The place of each key among the pairs kept: an open-addressed table of places that holds no copy
// of the keys, cheaper than a hash of strings for a million of them. Each slot keeps bits of its key's
// hash besides, so that a probe compares only the keys that are likely the same.
class KeyPlaces {
public:
    explicit KeyPlaces(const QList<StringsPair> &pairs)
        : m_pairs(pairs)
        , m_slots(size_t(std::bit_ceil(quint64(std::max<qsizetype>(pairs.size(), 4)) * 2)))
    {
    }

    // The key's place, or -1; its slot in `slot` and its hash in `hash` for an insert().
    qsizetype find(QStringView key, size_t &slot, size_t &hash) const
    {
        const size_t mask = m_slots.size() - 1;
        hash = qHash(key, QHashSeed::globalSeed());
        const quint32 tag = tagOf(hash);
        for (slot = hash & mask; m_slots[slot].place != 0; slot = (slot + 1) & mask) {
            const Slot &probed = m_slots[slot];
            if (probed.tag == tag && m_pairs.at(probed.place - 1).key == key)
                return probed.place - 1;
        }
        return -1;
    }
    // At most as many as the pairs given at the start; `slot` and `hash` from the find() that missed.
    void insert(size_t slot, size_t hash, qsizetype place) { m_slots[slot] = Slot{tagOf(hash), quint32(place + 1)}; }

private:
    struct Slot {
        quint32 tag = 0;
        quint32 place = 0; // place + 1, 0 for free
    };
    // The bits that do not choose the slot.
    static quint32 tagOf(size_t hash) { return quint32(quint64(hash) >> 32); }

    const QList<StringsPair> &m_pairs;
    std::vector<Slot> m_slots; // at most half full
};

// A repeated key is one pair: the first one's place, the last one's value (the platform keeps the last).
// Done in place, the pairs kept moving up over the repeats.
void keepUniquePairs(QList<StringsPair> &pairs)
{
    KeyPlaces places(pairs);
    qsizetype kept = 0;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        StringsPair &pair = pairs[i];
        size_t slot = 0;
        size_t hash = 0;
        const qsizetype at = places.find(pair.key, slot, hash);
        if (at < 0) {
            places.insert(slot, hash, kept);
            if (kept != i)
                pairs[kept] = std::move(pair);
            ++kept;
            continue;
        }
        StringsPair &first = pairs[at];
        first.value = std::move(pair.value);
        if (first.comment.isEmpty())
            first.comment = std::move(pair.comment);
    }
    pairs.resize(kept);
}

// The decoded text of a source, or why there is none. A strings file built into a shipped bundle as
// a binary property list stands for the source lines of its pairs.
Result<QString> sourceText(const QString &path)
{
    const Result<QByteArray> bytes = readFile(path);
    if (!bytes)
        return bytes.failure();
    if (isBinaryPropertyList(*bytes)) {
        const Result<PlistValue> list = readPropertyList(*bytes);
        if (list && list->isDictionary())
            return stringsFileStyleString(list->dictionary());
        return failure(Failure::Kind::Malformed, u"binary property list that holds no map of texts"_s, path);
    }
    // What the system's own reader refuses (bytes that are not UTF-8, a file cut short) the application
    // never shows either: read as MacRoman or in part, its texts would be garbled or dropped unseen.
    // Checked without building its map where the shortcut for UTF-8 can tell.
    if (!bytes->isEmpty() && !stringsFileUtf8Reads(*bytes)) {
        if (const Result<PlistValue> list = readPropertyList(*bytes); !list)
            return failure(Failure::Kind::Malformed, u"the system does not read this strings file: "_s + list.failure().describe(),
                           path);
    }
    std::optional<QString> text = textFromFileData(*bytes);
    if (!text)
        return failure(Failure::Kind::Malformed, bytes->isEmpty() ? u"empty file"_s : u"text in no known encoding"_s, path);
    return std::move(*text);
}

// A .strings source whose first line is the header is a property list: read and written as one.
bool startsWithPropertyListHeader(QStringView source, const FormatEnvironment &environment)
{
    if (environment.plistHeader.isEmpty())
        return false;
    const qsizetype end = std::min(source.indexOf(u'\n') < 0 ? source.size() : source.indexOf(u'\n'),
                                   source.indexOf(u'\r') < 0 ? source.size() : source.indexOf(u'\r'));
    return end > 0 && source.first(end) == environment.plistHeader;
}

QStringView lineEndOf(QStringView text)
{
    return text.contains(u"\r\n") ? QStringView(u"\r\n") : QStringView(u"\n");
}

} // namespace

QStringList StringsFormat::extensions() const
{
    return {u"strings"_s};
}

Result<qsizetype> StringsFormat::readText(LocFile &file, QStringView text, const PlistDictionary *previous,
                                          const PlistDictionary *dictionary)
{
    Result<StringsFilePairs> read = readStringsFilePairs(text);
    if (!read)
        return read.failure();
    QList<StringsPair> &pairs = read->pairs;
    keepUniquePairs(pairs);
    if (pairs.isEmpty() && read->unreadFrom >= 0) {
        const TextPosition stop = textPosition(text, read->unreadFrom);
        return failure(Failure::Kind::Malformed, u"the platform reads no pair from this text"_s, {}, stop.line, stop.column);
    }
    // The translations in a pass of their own: look-ups of one pair after another then wait for
    // memory together, not each between two entries' allocations.
    PreviousVersion previousVersion(previous);
    std::vector<const QString *> translations(size_t(pairs.size()));
    for (qsizetype i = 0; i < pairs.size(); ++i)
        translations[size_t(i)] = translationOf(pairs.at(i), previousVersion, dictionary);
    for (qsizetype i = 0; i < pairs.size(); ++i)
        file.appendEntry(entryOf(pairs.at(i), translations[size_t(i)]));
    if (previous)
        file.setObsoletePairs(previousVersion.pairsNotLookedUp());
    return pairs.size();
}

void StringsFormat::read(LocFile &file, const QString &dictionaryPath, const QString &previousPath,
                         const FormatEnvironment &environment) const
{
    if (QFileInfo(file.path()).suffix() != u"strings")
        return;
    // The source is read on a thread of its own while this one reads the previous version and the
    // dictionary: building their maps makes many small allocations, which a thread's own heap makes
    // more slowly, page by page, than this one's. What the inputs hold and why they do not read is
    // recorded after the source, as if read after it, for a source that reads as a strings file.
    std::future<Result<QString>> sourceRead = readAside(file.path(), sourceText);
    InputMap previousInput = readInputMap(previousPath);
    InputMap dictionaryInput = readInputMap(dictionaryPath);
    const Result<QString> text = sourceRead.get();
    if (!text) {
        file.setInitError(text.failure().text);
        file.finishReadingFile();
        return;
    }
    if (startsWithPropertyListHeader(*text, environment)) {
        if (const FileFormat *plist = formatForExtension(u"plist", environment)) {
            plist->read(file, dictionaryPath, previousPath, environment);
        } else {
            file.setInitError(u"a property list, and no reader for property lists"_s);
            file.finishReadingFile();
        }
        return;
    }

    file.setLocalizedEncoding(previousInput.encoding);
    const std::optional<PlistDictionary> previous = recordedInput(file, std::move(previousInput));
    const std::optional<PlistDictionary> dictionary = recordedInput(file, std::move(dictionaryInput));
    const Result<qsizetype> pairs =
        readText(file, *text, previous ? &*previous : nullptr, dictionary ? &*dictionary : nullptr);
    if (!pairs) {
        const Failure &reason = pairs.failure();
        file.setInitError(u"line "_s + QString::number(reason.line) + u", column "_s + QString::number(reason.column)
                          + u": "_s + reason.text);
    }
    file.finishReadingFile();
}

namespace {

// The entry of each pair of the source: the next entry in order when it is that key's (the source as
// it was when the entries were made), else through an index built on first need.
class EntryFinder {
public:
    explicit EntryFinder(const QList<LocEntry *> &entries)
        : m_entries(entries)
        , m_visits(size_t(entries.size()), 0)
    {
    }

    // The entry for the key and its position, or -1.
    qsizetype find(const QString &key)
    {
        qsizetype at = -1;
        if (m_next < m_entries.size() && holdsKey(*m_entries.at(m_next), key))
            at = m_next++;
        else
            at = index().value(key, -1);
        if (at >= 0)
            m_visits[size_t(at)] += 1;
        return at;
    }
    // How many pairs of the file have been the entry's so far.
    int visits(qsizetype at) const { return m_visits[size_t(at)]; }

private:
    // A strings entry's text starts with the comment /* "K"="B" */, K the key escaped.
    static bool holdsKey(const LocEntry &entry, const QString &key)
    {
        const QString text = entry.entry();
        if (startsWithAt(text, 0, u"/* \"") && startsWithAt(text, 4, key) && startsWithAt(text, 4 + key.size(), u"\"=\""))
            return true;
        const QString escaped = escapeStringsText(key);
        return escaped != key && startsWithAt(text, 4, escaped) && startsWithAt(text, 4 + escaped.size(), u"\"=\"");
    }

    // A plain comparison of UTF-16 units: this runs once per pair of a file.
    static bool startsWithAt(QStringView text, qsizetype at, QStringView part)
    {
        return text.size() - at >= part.size() && std::equal(part.utf16(), part.utf16() + part.size(), text.utf16() + at);
    }

    const QHash<QString, qsizetype> &index()
    {
        if (!m_index) {
            m_index.emplace();
            m_index->reserve(m_entries.size());
            for (qsizetype i = 0; i < m_entries.size(); ++i) {
                if (const Word key = m_entries.at(i)->keyWord())
                    m_index->insert(unescapeStringsText(*key), i);
            }
        }
        return *m_index;
    }

    const QList<LocEntry *> &m_entries;
    std::vector<int> m_visits;
    qsizetype m_next = 0;
    std::optional<QHash<QString, qsizetype>> m_index;
};

struct LocalizedStrings {
    QByteArray bytes;
    QList<PlistDictionary::Entry> dictionaryPairs;
};

// An entry's first pair in the file and its translation.
struct FirstPair {
    qsizetype entry;
    const StringsPair *pair;
    Word translation;
};

// The dictionary holds texts: base text -> translation, never a key, for an entry translated or
// found done as it stands. The base text is the pair's value, unless the key is given more than once.
QList<PlistDictionary::Entry> dictionaryPairs(const QList<LocEntry *> &entries, const std::vector<FirstPair> &firsts,
                                              const EntryFinder &finder)
{
    QList<PlistDictionary::Entry> pairs;
    pairs.reserve(qsizetype(firsts.size()));
    for (const FirstPair &first : firsts) {
        const LocEntry &entry = *entries.at(first.entry);
        const Word &translation = first.translation;
        if (!translation || (!entry.isDone() && *translation == first.pair->value))
            continue;
        // A copy of its own: the pair's text refers to the source, which goes.
        const QString &value = first.pair->value;
        const Word base = finder.visits(first.entry) == 1 ? Word(QString(value.constData(), value.size())) : entry.baseText();
        if (base && !base->isEmpty() && (entry.isDone() || *base != *translation))
            pairs.emplaceBack(*base, PlistValue(*translation));
    }
    return pairs;
}

// The source with each translated value put in its place, then the obsolete pairs; one pass over
// the pairs, each translation computed once.
LocalizedStrings localizedStrings(const LocFile &file, QStringView source, const QList<StringsPair> &pairs,
                                  bool withDictionaryPairs)
{
    LocalizedStrings result;
    PiecewiseEncoder encoded(file.localizedEncoding(), source.size() + source.size() / 4);
    QString &text = encoded.text();
    const QList<LocEntry *> &entries = file.allEntries();
    std::vector<FirstPair> firsts;
    if (withDictionaryPairs)
        firsts.reserve(size_t(entries.size()));
    EntryFinder finder(entries);
    QString unescaped;
    qsizetype copied = 0;
    for (const StringsPair &pair : pairs) {
        const qsizetype at = finder.find(pair.key);
        if (at < 0)
            continue;
        const LocEntry &entry = *entries.at(at);
        const std::optional<QStringView> translation = entry.localizedTextView(unescaped);
        const bool translated = translation && *translation != pair.value;
        // Only a translation the dictionary may learn is kept past this pair.
        if (withDictionaryPairs && finder.visits(at) == 1)
            firsts.push_back({at, &pair, translated || (translation && entry.isDone()) ? Word(translation->toString()) : Word()});
        if (!translated)
            continue; // the source's own characters stay
        text.append(source.sliced(copied, pair.valueStart - copied));
        if (pair.valueLength == 0)
            text.append(u" = "); // `"key";` stands for the key as its value
        text.append(u'"');
        appendEscapedStringsText(text, *translation);
        text.append(u'"');
        copied = pair.valueStart + pair.valueLength;
        encoded.encodeWhenFull();
    }
    text.append(source.sliced(copied));
    const PlistDictionary &obsolete = file.obsoletePairs();
    if (!obsolete.isEmpty()) {
        const QStringView lineEnd = lineEndOf(source);
        if (!encoded.isEmpty() && !encoded.endsWithLineBreak())
            text.append(lineEnd);
        text.append(lineEnd).append(kObsoleteComment).append(lineEnd);
        for (const auto &[key, value] : obsolete) {
            QString line = stringsFileLine(key, value.text());
            line.chop(1); // its line feed, for the source's own line end
            text.append(line).append(lineEnd);
        }
    }
    result.bytes = encoded.takeBytes();
    result.dictionaryPairs = dictionaryPairs(entries, firsts, finder);
    return result;
}

} // namespace

Result<PlistDictionary> StringsFormat::write(const LocFile &file, const QString &folder,
                                             const FormatEnvironment &environment) const
{
    const Result<QString> source = sourceText(file.path());
    if (!source)
        return source.failure();
    if (startsWithPropertyListHeader(*source, environment)) {
        // Written as the property list it is, so that its keys survive.
        if (const FileFormat *plist = formatForExtension(u"plist", environment))
            return plist->write(file, folder, environment);
    }
    const Result<StringsFilePairs> pairs = readStringsFilePairs(*source, StringsPairsUse::Writing);
    if (!pairs) {
        Failure reason = pairs.failure();
        reason.path = file.path();
        reason.text = u"the source no longer reads as a strings file: "_s + reason.text;
        return reason;
    }
    const QString name = file.fileName();
    const QString target = QDir(folder).filePath(name);
    const bool infoPlist = name == u"InfoPlist.strings"; // its pairs name the bundle, not texts to learn
    LocalizedStrings localized = localizedStrings(file, *source, pairs->pairs, !infoPlist);
    const QByteArray &bytes = localized.bytes;
    // Each value replaced by a quoted, escaped text reads as the source does; pairs appended after the
    // source could still be swallowed by how it ends (an unclosed comment): checked before the write.
    if (!file.obsoletePairs().isEmpty()) {
        const Result<PlistValue> back = readPropertyList(bytes);
        bool kept = back && back->isDictionary();
        for (const auto &[key, value] : file.obsoletePairs())
            kept = kept && back->dictionary().string(key) == value.text();
        if (!kept)
            return failure(Failure::Kind::Malformed, u"the kept translations would not read back after the source's pairs"_s, target);
    }
    if (Status written = writeFileAtomically(target, bytes); !written)
        return written.failure();
    return PlistDictionary::fromEntries(std::move(localized.dictionaryPairs));
}

} // namespace qm
