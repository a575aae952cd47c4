#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace qm {

class PlistValue;
class PlistDictionary;
using PlistArray = QList<PlistValue>;

// One value of a property list. Scalars are held inline, lists and maps behind a shared pointer,
// so a copy never copies a tree.
class PlistValue {
public:
    enum class Type {
        String,
        Integer,
        Real,
        Boolean,
        Date,
        Data,
        Array,
        Dictionary,
        Uid
    };

    PlistValue(); // the empty text
    PlistValue(const QString &text);
    PlistValue(QString &&text);
    PlistValue(const char16_t *text)
        : PlistValue(QString::fromUtf16(text))
    {
    }
    PlistValue(qint64 integer);
    PlistValue(int integer)
        : PlistValue(qint64(integer))
    {
    }
    PlistValue(double real);
    PlistValue(bool boolean);
    PlistValue(const QByteArray &data);
    PlistValue(PlistArray array);
    PlistValue(PlistDictionary dictionary);

    // Values past the signed range (XML and binary lists hold up to 2^64 - 1).
    static PlistValue fromUnsigned(quint64 integer);
    // Seconds since 2001-01-01 00:00:00 UTC, the platform's own reference date.
    static PlistValue fromAbsoluteTime(double seconds);
    static PlistValue fromDateTime(const QDateTime &dateTime);
    static PlistValue fromUid(quint64 uid);

    Type type() const { return Type(m_value.index()); }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }

    QString toString() const;    // the text, or empty for any other type
    const QString &text() const; // the same without a copy, for loops over many values
    QString takeText();          // the text moved out, leaving the empty text; empty for any other type
    qint64 toInteger() const;    // an integer (an unsigned one as its bit pattern), a real truncated, else 0
    bool isUnsigned() const;     // an integer above 2^63 - 1
    quint64 toUnsigned() const;
    double toReal() const; // a real or an integer, else 0
    bool toBool() const;
    double toAbsoluteTime() const; // a date, else 0
    QDateTime toDateTime() const;  // a date in UTC, else invalid
    QByteArray toData() const;
    quint64 toUid() const;
    const PlistArray &array() const;           // the list, or an empty one
    const PlistDictionary &dictionary() const; // the map, or an empty one

    // Deep equality; maps compare as maps (order does not count), as the platform's do.
    friend bool operator==(const PlistValue &a, const PlistValue &b);

private:
    struct Integer {
        quint64 bits = 0;
        bool isUnsigned = false;
    };
    struct Date {
        double seconds = 0;
    };
    struct Uid {
        quint64 value = 0;
    };
    // The index order is Type's order.
    std::variant<QString, Integer, double, bool, Date, QByteArray, std::shared_ptr<const PlistArray>,
                 std::shared_ptr<const PlistDictionary>, Uid>
        m_value;
};

} // namespace qm

// Every alternative of the value (QString, QByteArray, shared_ptr, scalars) moves as plain bytes,
// so lists of values and map entries grow by realloc.
Q_DECLARE_TYPEINFO(qm::PlistValue, Q_RELOCATABLE_TYPE);

namespace qm {

// A map that keeps its keys in the order they were first inserted: the file's order, which is "the
// map's own order" wherever the program enumerates a map. Look-up is hashed, by a flat table of
// positions that holds no copy of the keys, so that a reader's million entries cost one probe each.
class PlistDictionary {
public:
    using Entry = std::pair<QString, PlistValue>;
    using const_iterator = QList<Entry>::const_iterator;
    // What a repeated key keeps besides its first position: the text and XML forms' last value, or
    // the binary form's first.
    enum class RepeatedKeys {
        TakeLastValue,
        KeepFirstValue
    };

    // The readers' way in: entries in file order; the index is built once, at its final size.
    static PlistDictionary fromEntries(QList<Entry> &&entries, RepeatedKeys repeated = RepeatedKeys::TakeLastValue);

    // The same one entry at a time: each key is hashed as it comes in, while it is still in the
    // processor's cache, which a large map's keys no longer are once all of them have been read.
    class Builder {
    public:
        void reserve(qsizetype size);
        void append(QString &&key, PlistValue &&value);
        PlistDictionary build(RepeatedKeys repeated) &&;

    private:
        QList<Entry> m_entries;
        std::vector<size_t> m_hashes;
    };

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    QStringList keys() const;
    bool contains(const QString &key) const { return position(key, hashOf(key)) >= 0; }
    const PlistValue *value(const QString &key) const;                                 // null when absent
    qsizetype indexOf(const QString &key) const { return position(key, hashOf(key)); } // for at(), or -1
    QString string(const QString &key) const;                                          // the text under key, or empty

    // A repeated key takes the new value and keeps its first position (last value wins, as in the
    // platform's text and XML readers).
    void insert(const QString &key, const PlistValue &value);
    void remove(const QString &key);
    void reserve(qsizetype size);

    const Entry &at(qsizetype i) const { return m_entries.at(i); }
    const_iterator begin() const { return m_entries.cbegin(); }
    const_iterator end() const { return m_entries.cend(); }

    friend bool operator==(const PlistDictionary &a, const PlistDictionary &b);

private:
    // One slot of the open-addressed table: part of the key's hash and its position + 1 (0: free).
    struct Slot {
        quint32 hash = 0;
        quint32 position = 0;
    };

    // Hashes, when given, are those of the entries' keys.
    static PlistDictionary indexed(QList<Entry> &&entries, const size_t *hashes, RepeatedKeys repeated);
    static qsizetype tableSizeFor(qsizetype count);
    static size_t hashOf(QStringView key);
    // The slot keeps the bits that do not choose it.
    static quint32 tagOf(size_t hash) { return quint32(quint64(hash) >> 32); }
    qsizetype position(QStringView key, size_t hash) const; // in m_entries, or -1
    void addToIndex(size_t hash, qsizetype position);
    void rebuildIndex(qsizetype capacityFor);

    QList<Entry> m_entries;
    QList<Slot> m_slots; // a power of two in size, at most 3/4 full; none for an empty map
};

} // namespace qm
