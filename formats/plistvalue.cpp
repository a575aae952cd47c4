/*
 * Stores property-list values as a tagged variant, and maps as an entry list in insertion order
 * with a hash index beside it. Typed accessors never fail: asked for another type they convert
 * where that makes sense, or return zero, an empty value or an empty container. Arrays and
 * dictionaries sit behind shared pointers to const, so copies of a value share one container. In a
 * dictionary the index stores positions in the entry list, so every change to the list must be
 * matched in the index; lookups, bulk building and equality all rely on the two agreeing and on
 * keys being unique.
 */
#include "formats/plistvalue.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace qm {

namespace {

// 2001-01-01T00:00:00Z in milliseconds since the Unix epoch.
constexpr qint64 ReferenceDateMSecs = 978307200000;
// QDateTime's own range is far wider, but no real file holds dates past a few million years.
constexpr double MaxAbsoluteMSecs = 8.64e15;

// One shared instance lets `array()` return a reference even when the value holds no array; it is
// built at the first call and lives until the program ends.
const PlistArray &emptyArray()
{
    static const PlistArray empty;
    return empty;
}

const PlistDictionary &emptyDictionary()
{
    static const PlistDictionary empty;
    return empty;
}

} // namespace

PlistValue::PlistValue() = default;
PlistValue::PlistValue(const QString &text)
    : m_value(text)
{
}
PlistValue::PlistValue(QString &&text)
    : m_value(std::move(text))
{
}
// The number is kept as its 64-bit pattern with the sign noted apart: -1 becomes all one bits with
// the flag false.
PlistValue::PlistValue(qint64 integer)
    : m_value(Integer{quint64(integer), false})
{
}
PlistValue::PlistValue(double real)
    : m_value(real)
{
}
PlistValue::PlistValue(bool boolean)
    : m_value(boolean)
{
}
PlistValue::PlistValue(const QByteArray &data)
    : m_value(data)
{
}
PlistValue::PlistValue(PlistArray array)
    : m_value(std::make_shared<const PlistArray>(std::move(array)))
{
}
PlistValue::PlistValue(PlistDictionary dictionary)
    : m_value(std::make_shared<const PlistDictionary>(std::move(dictionary)))
{
}

// The unsigned flag is set only above the signed maximum, so 5 made here equals 5 made from a
// qint64.
PlistValue PlistValue::fromUnsigned(quint64 integer)
{
    PlistValue value;
    value.m_value = Integer{integer, integer > quint64(std::numeric_limits<qint64>::max())};
    return value;
}

PlistValue PlistValue::fromAbsoluteTime(double seconds)
{
    PlistValue value;
    value.m_value = Date{seconds};
    return value;
}

PlistValue PlistValue::fromDateTime(const QDateTime &dateTime)
{
    // Subtracting while still in whole milliseconds keeps the difference exact: 978307201500 gives
    // 1500, then 1.5 seconds.
    return fromAbsoluteTime(double(dateTime.toMSecsSinceEpoch() - ReferenceDateMSecs) / 1000.0);
}

PlistValue PlistValue::fromUid(quint64 uid)
{
    PlistValue value;
    value.m_value = Uid{uid};
    return value;
}

QString PlistValue::toString() const
{
    return text();
}

// The reference points into this value, so it must not be used after the value is changed or
// destroyed.
const QString &PlistValue::text() const
{
    static const QString empty;
    const QString *text = std::get_if<QString>(&m_value);
    return text ? *text : empty;
}

// Moves the text out without a copy. The value stays a string, now empty; a value of another type
// is left untouched.
QString PlistValue::takeText()
{
    QString *text = std::get_if<QString>(&m_value);
    return text ? std::exchange(*text, QString()) : QString();
}

// Integers above the signed maximum come back negative, so check `isUnsigned()` first where they
// can occur. Reals are cut towards zero: -2.7 gives -2.
qint64 PlistValue::toInteger() const
{
    if (const Integer *integer = std::get_if<Integer>(&m_value))
        return qint64(integer->bits);
    if (const double *real = std::get_if<double>(&m_value)) {
        // Converting a NaN or a real outside the qint64 range is undefined; 9.2e18 lies just below
        // the limit of about 9.223e18, and anything beyond gives 0.
        if (std::isfinite(*real) && std::fabs(*real) < 9.2e18)
            return qint64(*real);
    }
    return 0;
}

bool PlistValue::isUnsigned() const
{
    const Integer *integer = std::get_if<Integer>(&m_value);
    return integer && integer->isUnsigned;
}

quint64 PlistValue::toUnsigned() const
{
    const Integer *integer = std::get_if<Integer>(&m_value);
    return integer ? integer->bits : quint64(toInteger());
}

double PlistValue::toReal() const
{
    if (const double *real = std::get_if<double>(&m_value))
        return *real;
    // The bits must be read with their sign, or -1 would turn into about 1.8e19.
    if (const Integer *integer = std::get_if<Integer>(&m_value))
        return integer->isUnsigned ? double(integer->bits) : double(qint64(integer->bits));
    return 0;
}

bool PlistValue::toBool() const
{
    const bool *boolean = std::get_if<bool>(&m_value);
    return boolean && *boolean;
}

double PlistValue::toAbsoluteTime() const
{
    const Date *date = std::get_if<Date>(&m_value);
    return date ? date->seconds : 0;
}

QDateTime PlistValue::toDateTime() const
{
    const Date *date = std::get_if<Date>(&m_value);
    if (!date)
        return {};
    // Rounds to the nearest millisecond, halves upwards: 0.0625 s is 62.5 ms and becomes 63, while
    // -0.0625 s becomes -62.
    const double msecs = std::floor(date->seconds * 1000.0 + 0.5);
    // Has to come before the cast to qint64, which is undefined for NaN, infinity and huge values;
    // those give an invalid QDateTime.
    if (!std::isfinite(msecs) || std::fabs(msecs) > MaxAbsoluteMSecs)
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(msecs) + ReferenceDateMSecs, Qt::UTC);
}

QByteArray PlistValue::toData() const
{
    const QByteArray *data = std::get_if<QByteArray>(&m_value);
    return data ? *data : QByteArray();
}

quint64 PlistValue::toUid() const
{
    const Uid *uid = std::get_if<Uid>(&m_value);
    return uid ? uid->value : 0;
}

const PlistArray &PlistValue::array() const
{
    const auto *array = std::get_if<std::shared_ptr<const PlistArray>>(&m_value);
    return array ? **array : emptyArray();
}

const PlistDictionary &PlistValue::dictionary() const
{
    const auto *dictionary = std::get_if<std::shared_ptr<const PlistDictionary>>(&m_value);
    return dictionary ? **dictionary : emptyDictionary();
}

// Types must match first, so the integer 1 and the real 1.0 differ.
bool operator==(const PlistValue &a, const PlistValue &b)
{
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case PlistValue::Type::String:
        return a.toString() == b.toString();
    case PlistValue::Type::Integer:
        // The flag is compared too because -1 and the largest unsigned number have the same bits.
        return a.toUnsigned() == b.toUnsigned() && a.isUnsigned() == b.isUnsigned();
    case PlistValue::Type::Real:
        return a.toReal() == b.toReal() || (std::isnan(a.toReal()) && std::isnan(b.toReal()));
    case PlistValue::Type::Boolean:
        return a.toBool() == b.toBool();
    case PlistValue::Type::Date:
        return a.toAbsoluteTime() == b.toAbsoluteTime();
    case PlistValue::Type::Data:
        return a.toData() == b.toData();
    case PlistValue::Type::Array:
        return a.array() == b.array();
    case PlistValue::Type::Dictionary:
        return a.dictionary() == b.dictionary();
    case PlistValue::Type::Uid:
        return a.toUid() == b.toUid();
    }
    return false;
}

QStringList PlistDictionary::keys() const
{
    QStringList keys;
    keys.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        keys.append(entry.first);
    return keys;
}

PlistDictionary PlistDictionary::fromEntries(QList<Entry> &&entries, RepeatedKeys repeated)
{
    return indexed(std::move(entries), nullptr, repeated);
}

void PlistDictionary::Builder::reserve(qsizetype size)
{
    m_entries.reserve(size);
    m_hashes.reserve(size_t(size));
}

void PlistDictionary::Builder::append(QString &&key, PlistValue &&value)
{
    // The hash must be taken before the key is moved away on the next line. Both lists grow
    // together, so hash i belongs to entry i.
    m_hashes.push_back(hashOf(key));
    m_entries.emplaceBack(std::move(key), std::move(value));
}

PlistDictionary PlistDictionary::Builder::build(RepeatedKeys repeated) &&
{
    return indexed(std::move(m_entries), m_hashes.data(), repeated);
}

// Takes over the entries, drops repeated keys and builds the index in one pass. `hashes` is either
// null or holds one hash per entry. For a=1, b=2, a=3 the third entry finds position 0: with
// `TakeLastValue` the result is a=3, b=2, otherwise a=1, b=2.
PlistDictionary PlistDictionary::indexed(QList<Entry> &&entries, const size_t *hashes, RepeatedKeys repeated)
{
    PlistDictionary dictionary;
    dictionary.m_entries = std::move(entries);
    const qsizetype count = dictionary.m_entries.size();
    if (count == 0)
        return dictionary;
    // Sized for all entries, repeated ones included, so the table never has to grow during the
    // pass and the pointer to it stays valid.
    dictionary.m_slots = QList<Slot>(tableSizeFor(count));
    Entry *items = dictionary.m_entries.data();
    // A large table is far larger than the caches: hash a few keys ahead and ask for their slots
    // before probing them.
    constexpr qsizetype Ahead = 16; // a power of two
    const bool large = count > 4096;
    size_t ahead[Ahead] = {};
    const size_t mask = size_t(dictionary.m_slots.size()) - 1;
    const Slot *table = dictionary.m_slots.constData();
    const auto hashAt = [&](qsizetype i) { return hashes ? hashes[i] : hashOf(items[i].first); };
    for (qsizetype i = 0; large && i < std::min(count, Ahead); ++i)
        ahead[i] = hashAt(i);
    // Compacts in place: a repeated key leaves a gap, moving its value to the first position when the
    // last value wins.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < count; ++i) {
        size_t hash = 0;
        if (large) {
            // `ahead` is a ring: entry 3 reads cell 3, then puts the hash of entry 19 there for
            // later. Keys that far ahead have not been moved yet, so hashing them is sound.
            hash = ahead[i % Ahead];
            if (i + Ahead < count) {
                const size_t next = hashAt(i + Ahead);
                ahead[i % Ahead] = next;
#if defined(__GNUC__)
                __builtin_prefetch(table + (next & mask));
#endif
            }
        } else {
            hash = hashAt(i);
        }
        // Indexed positions are all below `kept`, which never exceeds i, so the comparison only
        // sees entries already in their final place.
        const qsizetype first = dictionary.position(items[i].first, hash);
        if (first >= 0) {
            if (repeated == RepeatedKeys::TakeLastValue)
                items[first].second = std::move(items[i].second);
            continue;
        }
        if (kept != i)
            items[kept] = std::move(items[i]);
        // The index gets the compacted position, not i, since the entry may just have moved down.
        dictionary.addToIndex(hash, kept++);
    }
    dictionary.m_entries.resize(kept);
    return dictionary;
}

// The pointer leads into the entry list and is good only until the dictionary is next changed.
const PlistValue *PlistDictionary::value(const QString &key) const
{
    const qsizetype found = position(key, hashOf(key));
    return found < 0 ? nullptr : &m_entries.at(found).second;
}

QString PlistDictionary::string(const QString &key) const
{
    const PlistValue *found = value(key);
    return found ? found->toString() : QString();
}

// An existing key keeps its place in the order and only its value is replaced.
void PlistDictionary::insert(const QString &key, const PlistValue &value)
{
    const size_t hash = hashOf(key);
    const qsizetype found = position(key, hash);
    if (found >= 0) {
        m_entries[found].second = value;
        return;
    }
    // Keeps the table at most three quarters full: with 16 slots the 13th entry (52 > 48) rebuilds
    // for 24, giving 32. This must precede the append, or the rebuild would index the new entry
    // and `addToIndex` would add it again.
    if ((m_entries.size() + 1) * 4 > m_slots.size() * 3)
        rebuildIndex(std::max<qsizetype>(m_entries.size() * 2, 8));
    m_entries.append(Entry(key, value));
    addToIndex(hash, m_entries.size() - 1);
}

void PlistDictionary::remove(const QString &key)
{
    const qsizetype found = position(key, hashOf(key));
    if (found < 0)
        return;
    m_entries.removeAt(found);
    // Takes time proportional to the size of the dictionary. Removing the last remaining entry
    // clears the table.
    rebuildIndex(m_entries.size()); // every later position moves down
}

void PlistDictionary::reserve(qsizetype size)
{
    m_entries.reserve(size);
    if (size * 4 > m_slots.size() * 3)
        rebuildIndex(size);
}

// The result is a power of two, as masking a hash needs, and leaves at least a quarter of the
// slots free: 6 entries fit in 8 slots, 7 need 16.
qsizetype PlistDictionary::tableSizeFor(qsizetype count)
{
    qsizetype size = 8;
    while (size * 3 < count * 4)
        size *= 2;
    return size;
}

// The global seed must not change while a dictionary is in use, or its keys would be looked for in
// the wrong slots.
size_t PlistDictionary::hashOf(QStringView key)
{
    return qHash(key, QHashSeed::globalSeed()); // seeded, so that no file can choose its collisions
}

// Probes slot after slot, wrapping at the end, until the key or an empty slot turns up; the free
// slots guarantee that the loop ends. The tag spares most string comparisons, but only the full
// key decides.
qsizetype PlistDictionary::position(QStringView key, size_t hash) const
{
    if (m_slots.isEmpty())
        return -1;
    const size_t mask = size_t(m_slots.size()) - 1;
    const quint32 tag = tagOf(hash);
    const Slot *table = m_slots.constData();
    const Entry *entries = m_entries.constData();
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot slot = table[i];
        if (slot.position == 0)
            return -1;
        if (slot.hash == tag && entries[slot.position - 1].first == key)
            return slot.position - 1;
    }
}

// The caller must know that the key is not indexed yet and that a slot is free; neither is checked
// here. Positions are stored plus one because 0 marks an empty slot.
void PlistDictionary::addToIndex(size_t hash, qsizetype position)
{
    const size_t mask = size_t(m_slots.size()) - 1;
    Slot *table = m_slots.data();
    size_t i = hash & mask;
    while (table[i].position != 0)
        i = (i + 1) & mask;
    table[i] = Slot{tagOf(hash), quint32(position + 1)};
}

// `capacityFor` must be no smaller than the number of entries, or the table could fill up and
// probing would not end.
void PlistDictionary::rebuildIndex(qsizetype capacityFor)
{
    if (m_entries.isEmpty() && capacityFor == 0) {
        m_slots.clear();
        return;
    }
    m_slots = QList<Slot>(tableSizeFor(capacityFor));
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        addToIndex(hashOf(m_entries.at(i).first), i);
}

// Order does not count. Sizes are equal and keys unique, so finding each key of `a` in `b` is
// enough.
bool operator==(const PlistDictionary &a, const PlistDictionary &b)
{
    if (a.size() != b.size())
        return false;
    for (const auto &[key, value] : a) {
        const PlistValue *other = b.value(key);
        if (!other || !(*other == value))
            return false;
    }
    return true;
}

} // namespace qm
