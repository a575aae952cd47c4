/*
 * Encodes a PlistValue tree as a binary property list in two stages. Flattener first turns the
 * tree into a numbered list in which equal strings, numbers, dates, data and booleans share one
 * entry; the objects are then written in that order while their offsets are noted, and the offset
 * table and trailer close the output. Flattening must finish before anything is written, because
 * the width of a reference depends on the total number of objects. The list points into the
 * caller's tree, which must stay unchanged until the end.
 */
#include "formats/plistbinarywriter.h"

#include <QHash>

#include <bit>
#include <vector>

namespace qm {

namespace {

// The fewest of 1, 2, 4 or 8 bytes that hold value.
int byteCount(quint64 value)
{
    // The result is a power of two, so std::countr_zero turns it into the size bits of an integer
    // marker: 4 bytes give 2.
    if (value <= 0xFF)
        return 1;
    if (value <= 0xFFFF)
        return 2;
    if (value <= 0xFFFFFFFFu)
        return 4;
    return 8;
}

// Bits above the given width are dropped, so the caller must pick a width that holds the value.
// 300 in two bytes becomes 01 2C.
void appendBigEndian(QByteArray &out, quint64 value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// One object of the file: a value, or a dictionary key (a text that is no PlistValue of its own).
struct FlatObject {
    // Exactly one of value and key is set, and neither is owned.
    const PlistValue *value = nullptr;
    const QString *key = nullptr;
    std::vector<quint64> references; // of an array, or a dictionary's keys then its values
};

// Each kind of value has its own table, so the integer 1, the real 1.0 and true never merge into
// one object.
class Flattener {
public:
    std::vector<FlatObject> objects;

    // Returns the object's number. A container takes its number before its children, so the root
    // is 0; an array of "a", "b", "a" becomes object 0 with references 1, 2, 1.
    quint64 add(const PlistValue &value)
    {
        switch (value.type()) {
        case PlistValue::Type::String:
            return shared(m_strings, value.text(), {&value, nullptr, {}});
        case PlistValue::Type::Integer:
            // The flag keeps apart two integers that have the same 64 bits but differ in
            // signedness, since appendObject() writes them in different forms.
            return shared(m_integers, std::pair(value.toUnsigned(), value.isUnsigned()), {&value, nullptr, {}});
        case PlistValue::Type::Real:
            return shared(m_reals, std::bit_cast<quint64>(value.toReal()), {&value, nullptr, {}});
        case PlistValue::Type::Date:
            return shared(m_dates, std::bit_cast<quint64>(value.toAbsoluteTime()), {&value, nullptr, {}});
        case PlistValue::Type::Data:
            return shared(m_data, value.toData(), {&value, nullptr, {}});
        case PlistValue::Type::Boolean:
            return shared(m_booleans, value.toBool(), {&value, nullptr, {}});
        case PlistValue::Type::Uid:
            return append({&value, nullptr, {}});
        case PlistValue::Type::Array: {
            // The number is kept rather than a reference to the new entry, because adding children
            // can reallocate objects. The reference list is built locally for the same reason and
            // moved in at the end.
            const quint64 index = append({&value, nullptr, {}});
            std::vector<quint64> references;
            references.reserve(size_t(value.array().size()));
            for (const PlistValue &element : value.array())
                references.push_back(add(element));
            objects[index].references = std::move(references);
            return index;
        }
        case PlistValue::Type::Dictionary: {
            const quint64 index = append({&value, nullptr, {}});
            const PlistDictionary &dictionary = value.dictionary();
            std::vector<quint64> references;
            references.reserve(size_t(dictionary.size()) * 2);
            // Keys go in before any value, which gives the order the file needs. They share
            // m_strings with string values, so a key and a value with the same text are one
            // object.
            for (const auto &[key, element] : dictionary)
                references.push_back(shared(m_strings, key, {nullptr, &key, {}}));
            for (const auto &[key, element] : dictionary)
                references.push_back(add(element));
            objects[index].references = std::move(references);
            return index;
        }
        }
        return append({&value, nullptr, {}});
    }

private:
    quint64 append(FlatObject object)
    {
        objects.push_back(std::move(object));
        return objects.size() - 1;
    }

    template<typename Key>
    quint64 shared(QHash<Key, quint64> &table, const Key &key, FlatObject object)
    {
        // The first object added under a key stands for all later equal ones; their FlatObject is
        // dropped and the earlier number returned.
        const auto found = table.constFind(key);
        if (found != table.cend())
            return *found;
        const quint64 index = append(std::move(object));
        table.insert(key, index);
        return index;
    }

    QHash<QString, quint64> m_strings;
    QHash<std::pair<quint64, bool>, quint64> m_integers;
    QHash<quint64, quint64> m_reals; // by bit pattern: -0.0 stays itself
    // Also by bit pattern, and separate from m_reals so that a date and a real with equal bits
    // stay two objects.
    QHash<quint64, quint64> m_dates;
    QHash<QByteArray, quint64> m_data;
    QHash<bool, quint64> m_booleans;
};

// A marker with its count; a count of 15 or more follows as an integer object.
void appendMarker(QByteArray &out, quint8 type, quint64 count)
{
    // The low four bits hold at most 14, as 15 announces a separate count. For type 0x50, a count
    // of 14 gives 5E, 15 gives 5F 10 0F and 300 gives 5F 11 01 2C.
    if (count < 15) {
        out.append(char(type | count));
        return;
    }
    out.append(char(type | 0x0F));
    const int bytes = byteCount(count);
    out.append(char(0x10 | std::countr_zero(unsigned(bytes))));
    appendBigEndian(out, count, bytes);
}

void appendReal(QByteArray &out, quint8 marker, double value)
{
    out.append(char(marker));
    appendBigEndian(out, std::bit_cast<quint64>(value), 8);
}

void appendText(QByteArray &out, const QString &text)
{
    // One character at 0x80 or above, even one that Latin-1 could hold, puts the whole text in
    // UTF-16. Empty text stays in the one-byte form, and the UTF-16 count is in code units.
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        appendMarker(out, 0x50, quint64(text.size()));
        out.append(text.toLatin1());
        return;
    }
    appendMarker(out, 0x60, quint64(text.size()));
    for (QChar c : text)
        appendBigEndian(out, c.unicode(), 2);
}

void appendObject(QByteArray &out, const FlatObject &object, int referenceSize)
{
    // Must come first: value is null for a key.
    if (object.key) {
        appendText(out, *object.key);
        return;
    }
    const PlistValue &value = *object.value;
    switch (value.type()) {
    case PlistValue::Type::String:
        appendText(out, value.text());
        return;
    case PlistValue::Type::Integer:
        // Negative values take eight bytes, values past the signed range sixteen; the others the
        // fewest that hold them (1, 2 and 4 bytes read as unsigned).
        if (value.isUnsigned()) {
            out.append(char(0x14));
            appendBigEndian(out, 0, 8);
            appendBigEndian(out, value.toUnsigned(), 8);
        } else if (value.toInteger() < 0) {
            out.append(char(0x13));
            appendBigEndian(out, quint64(value.toInteger()), 8);
        } else {
            // 200 is written as 10 C8 and 300 as 11 01 2C.
            const int bytes = byteCount(quint64(value.toInteger()));
            out.append(char(0x10 | std::countr_zero(unsigned(bytes))));
            appendBigEndian(out, quint64(value.toInteger()), bytes);
        }
        return;
    case PlistValue::Type::Real:
        appendReal(out, 0x23, value.toReal());
        return;
    case PlistValue::Type::Date:
        appendReal(out, 0x33, value.toAbsoluteTime());
        return;
    case PlistValue::Type::Boolean:
        out.append(value.toBool() ? char(0x09) : char(0x08));
        return;
    case PlistValue::Type::Data: {
        const QByteArray data = value.toData();
        appendMarker(out, 0x40, quint64(data.size()));
        out.append(data);
        return;
    }
    case PlistValue::Type::Uid: {
        // Unlike an integer marker, the low bits hold the byte count less one, so a four-byte UID
        // starts with 0x83.
        const int bytes = byteCount(value.toUid());
        out.append(char(0x80 | (bytes - 1)));
        appendBigEndian(out, value.toUid(), bytes);
        return;
    }
    case PlistValue::Type::Array:
    case PlistValue::Type::Dictionary: {
        const bool isArray = value.type() == PlistValue::Type::Array;
        // A dictionary's count is its number of entries, half of its references.
        appendMarker(out, isArray ? 0xA0 : 0xD0, isArray ? object.references.size() : object.references.size() / 2);
        for (quint64 reference : object.references)
            appendBigEndian(out, reference, referenceSize);
        return;
    }
    }
}

} // namespace

QByteArray binaryPropertyListData(const PlistValue &value)
{
    Flattener flattener;
    const quint64 top = flattener.add(value);
    const std::vector<FlatObject> &objects = flattener.objects;
    // Taken from the count, not from the highest number: 256 objects get two-byte references
    // although the last number is 255. The reader's trailer check demands the same.
    const int referenceSize = byteCount(objects.size());

    QByteArray out("bplist00");
    std::vector<quint64> offsets;
    offsets.reserve(objects.size());
    for (const FlatObject &object : objects) {
        // Noted before the object is written, so entry i of the table is where object i starts.
        // The first offset is 8, just past the header.
        offsets.push_back(quint64(out.size()));
        appendObject(out, object, referenceSize);
    }
    const quint64 tableOffset = quint64(out.size());
    // The table starts after all the objects, so a width that holds its offset holds theirs too.
    const int offsetSize = byteCount(tableOffset);
    for (quint64 offset : offsets)
        appendBigEndian(out, offset, offsetSize);

    // The trailer is 32 bytes: six zeros, the two widths, then the object count, top object and
    // table offset in eight bytes each, in the order checkTrailer() reads them.
    out.append(QByteArray(6, '\0'));
    out.append(char(offsetSize));
    out.append(char(referenceSize));
    appendBigEndian(out, objects.size(), 8);
    appendBigEndian(out, top, 8);
    appendBigEndian(out, tableOffset, 8);
    return out;
}

} // namespace qm
