/*
 * Decodes a typed stream archive into groups, a type string with the values its letters call for.
 * One forward pass moves m_pos through the bytes: readGroup() gets a type string, TypeParser turns
 * it into a TypeList, and readValue() reads by that list, coming back to readGroup() for the
 * contents of objects. Two numberings grow on the way, m_strings for shared strings and m_table
 * for objects, classes and C strings. Later bytes refer to entries by number, so they have to be
 * added in exactly the order the data introduces them. The first failure ends the read.
 */
#include "formats/unarchiver.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

namespace qm {

// Walks from the object's own class up to the root and compares names, so the class itself counts
// as a match. An object without a class gives false.
bool ArchivedObject::isKindOfClass(QByteArrayView name) const
{
    for (const ArchivedClass *current = objectClass.get(); current; current = current->superclass.get()) {
        if (current->name == name)
            return true;
    }
    return false;
}

namespace {

// Head bytes with a meaning of their own. An integer whose single byte falls among them needs a
// longer form: -120 would be 0x88, so it is written as Integer16 and two bytes.
enum Tag : quint8 {
    Integer16 = 0x81,
    Integer32 = 0x82,
    Real = 0x83,
    New = 0x84,
    Nil = 0x85,
    EndOfObject = 0x86,
    Integer64 = 0x87,
};
// Number n is stored as the integer n - 110: entry 0 is the byte 0x92 (-110), the first one above
// the tag range, and entry 237 is 127, the last that fits a single byte.
constexpr qint64 kReferenceBase = 110;

bool isTag(quint8 byte) { return byte >= 0x80 && byte <= 0x91; }

// One element of a type string. An array holds its element type as its one child.
struct TypeItem {
    char letter = 0;
    qint64 count = 0;   // arrays: the number of elements
    qint64 minSize = 1; // the fewest bytes a value of this type takes
    QList<TypeItem> children;

    // parseArray() gives an array its child before the item is used, so front() has something to
    // return.
    bool isByteArray() const { return letter == '[' && (children.front().letter == 'c' || children.front().letter == 'C'); }
};
using TypeList = QList<TypeItem>;

// For operands of zero or more. The maximum stands in for a product too large to hold; no data is
// that long, so readValue() then reports truncation.
qint64 saturatingMultiply(qint64 a, qint64 b)
{
    qint64 product = 0;
    return qMulOverflow(a, b, &product) ? std::numeric_limits<qint64>::max() : product;
}

// Recursive descent over a type string. readGroup() caps the string at kMaxTypeLength first, which
// also bounds how deep nested arrays and structs recurse, here and in readValue().
class TypeParser {
public:
    explicit TypeParser(QByteArrayView text)
        : m_text(text)
    {
    }

    bool parseAll(TypeList &items)
    {
        while (m_pos < m_text.size()) {
            TypeItem item;
            if (!parseOne(item))
                return false;
            items.append(std::move(item));
        }
        return !items.isEmpty();
    }

private:
    bool parseOne(TypeItem &item)
    {
        if (m_pos >= m_text.size())
            return false;
        item.letter = m_text[m_pos++];
        switch (item.letter) {
        case 'c':
        case 'C':
        case 'B':
        case 's':
        case 'S':
        case 'i':
        case 'I':
        case 'l':
        case 'L':
        case 'q':
        case 'Q':
        case 'f':
        case 'd':
        case '+':
        case '*':
        case '@':
        case '#':
            // A single letter keeps minSize 1, since even a nil or a small number takes one byte.
            return true;
        case '[':
            return parseArray(item);
        case '{':
            return parseStruct(item);
        default:
            return false; // selectors, atoms, pointers and unknown letters carry nothing we read
        }
    }

    // Entered with the '[' already taken. "[12c]" builds the count as 1, then 12; "[3{p=ff}]" has
    // count 3 and minSize 3 * 2 = 6.
    bool parseArray(TypeItem &item)
    {
        const qsizetype digits = m_pos;
        // A type string within the length cap still has room for more digits than 64 bits hold, so
        // both steps check for overflow.
        while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
            if (qMulOverflow(item.count, qint64(10), &item.count)
                || qAddOverflow(item.count, qint64(m_text[m_pos] - '0'), &item.count))
                return false;
            ++m_pos;
        }
        TypeItem element;
        if (m_pos == digits || !parseOne(element) || m_pos >= m_text.size() || m_text[m_pos++] != ']')
            return false;
        const bool bytes = element.letter == 'c' || element.letter == 'C';
        if (!bytes && element.minSize == 0)
            return false; // a count of values that take no bytes would loop without reading
        item.minSize = saturatingMultiply(item.count, element.minSize);
        item.children.append(std::move(element));
        return true;
    }

    // Skips the struct's name up to '=' and reads field types up to '}'. Both "{p}" and "{p=}" are
    // refused, as they give no fields to read by.
    bool parseStruct(TypeItem &item)
    {
        while (m_pos < m_text.size() && m_text[m_pos] != '=' && m_text[m_pos] != '}')
            ++m_pos;
        if (m_pos >= m_text.size() || m_text[m_pos++] != '=')
            return false;
        // The struct itself writes no byte, so the sum starts at 0: "{p=c[2i]}" needs 1 + 2 = 3.
        item.minSize = 0;
        while (m_pos < m_text.size() && m_text[m_pos] != '}') {
            TypeItem field;
            if (!parseOne(field))
                return false;
            item.minSize = std::min(std::numeric_limits<qint64>::max() / 2, item.minSize + field.minSize);
            item.children.append(std::move(field));
        }
        return m_pos++ < m_text.size() && !item.children.isEmpty();
    }

    QByteArrayView m_text;
    qsizetype m_pos = 0;
};

// What an object-table number stands for.
struct TableEntry {
    // The three kinds share one numbering, so a reference does not tell what it names; the reader
    // compares the kind with what the type letter calls for.
    enum class Kind : quint8 {
        Object,
        Class,
        CString
    } kind;
    // False while an object's contents or a class's superclasses are still being read. C strings
    // are entered as finished.
    bool finished = false;
    std::shared_ptr<ArchivedObject> object;
    std::shared_ptr<ArchivedClass> objectClass;
    QByteArray text;
};

// One instance reads one stream. Byte values and names are copied out of m_data, so the viewed
// data has to stay valid only while read() runs.
class StreamReader {
public:
    explicit StreamReader(QByteArrayView data)
        : m_data(data)
        , m_weightLimit(4 * qint64(data.size()) + 1024)
    {
    }

    Result<ArchivedStream> read()
    {
        ArchivedStream stream;
        if (!readHeader(stream.bigEndian))
            return m_failure;
        qint64 weight = 0;
        // A group takes at least the head byte of its type string, so the loop ends even if groups
        // such as "[0i]" hold no values.
        while (m_pos < m_data.size()) {
            if (!readGroup(stream.groups, stream.values, 0))
                return m_failure;
            // Counts the values this group added. The sum runs across groups, since many top-level
            // references to one heavy object would each pass the check in readObject().
            for (qsizetype i = stream.groups.last().first; i < stream.values.size(); ++i)
                weight += weightOf(stream.values.at(i));
            if (weight > m_weightLimit)
                return fail(Failure::Kind::LimitExceeded, u"the archive refers to its objects too often"_s);
        }
        return stream;
    }

private:
    Failure fail(Failure::Kind kind, const QString &text)
    {
        // The first failure is kept, with the position where it arose; callers further out can
        // fail again without replacing it.
        if (m_failure.text.isEmpty())
            m_failure = failure(kind, text + u" (at byte %1)"_s.arg(m_pos));
        return m_failure;
    }
    bool truncated()
    {
        fail(Failure::Kind::Malformed, u"the archive ends early"_s);
        return false;
    }
    bool malformed(const QString &text)
    {
        fail(Failure::Kind::Malformed, text);
        return false;
    }
    bool exceeded(const QString &text)
    {
        fail(Failure::Kind::LimitExceeded, text);
        return false;
    }

    // The 13 bytes are the version 4, the length 11 and the signature, whose spelling gives the
    // byte order. That order must be set before the system version is read, which can take several
    // bytes: 1000 is 81 E8 03 in little-endian.
    bool readHeader(bool &bigEndian)
    {
        if (m_data.size() < 13)
            return malformed(u"not a typed stream archive"_s);
        if (m_data[0] != 4 || m_data[1] != 11)
            return malformed(u"not a typed stream archive of version 4"_s);
        const QByteArrayView signature = m_data.sliced(2, 11);
        if (signature == "typedstream")
            m_bigEndian = true;
        else if (signature != "streamtyped")
            return malformed(u"not a typed stream archive"_s);
        bigEndian = m_bigEndian;
        m_pos = 13;
        qint64 systemVersion = 0;
        return readInteger(systemVersion, false);
    }

    bool takeByte(quint8 &byte)
    {
        if (m_pos >= m_data.size())
            return truncated();
        byte = quint8(m_data[m_pos++]);
        return true;
    }

    template<typename T>
    bool takeNumber(T &value)
    {
        if (m_data.size() - m_pos < qsizetype(sizeof(T)))
            return truncated();
        const char *at = m_data.data() + m_pos;
        value = m_bigEndian ? qFromBigEndian<T>(at) : qFromLittleEndian<T>(at);
        m_pos += sizeof(T);
        return true;
    }

    // The head is passed in because callers look at the same byte for Nil, New or Real first.
    // Outside the tag range it is the value itself: 0xFF is 255 if unsigned and -1 if signed.
    bool integerFromHead(quint8 head, qint64 &value, bool unsignedType)
    {
        if (!isTag(head)) {
            value = unsignedType ? qint64(head) : qint64(qint8(head));
            return true;
        }
        switch (head) {
        case Integer16: {
            quint16 raw = 0;
            if (!takeNumber(raw))
                return false;
            // The cast through qint16 extends the sign: 0xFF88 becomes -120, or 65416 if unsigned.
            value = unsignedType ? qint64(raw) : qint64(qint16(raw));
            return true;
        }
        case Integer32: {
            quint32 raw = 0;
            if (!takeNumber(raw))
                return false;
            value = unsignedType ? qint64(raw) : qint64(qint32(raw));
            return true;
        }
        case Integer64: {
            quint64 raw = 0;
            if (!takeNumber(raw))
                return false;
            value = qint64(raw); // a Q beyond the signed range keeps its bits
            return true;
        }
        default:
            return malformed(u"an integer was expected"_s);
        }
    }

    bool readInteger(qint64 &value, bool unsignedType)
    {
        quint8 head = 0;
        return takeByte(head) && integerFromHead(head, value, unsignedType);
    }

    // A number written as (number - 110), checked against the size of its table.
    bool referenceFromHead(quint8 head, qsizetype tableSize, qsizetype &number)
    {
        // References are signed: the byte 0x95 is -107 and gives number 3.
        qint64 value = 0;
        if (!integerFromHead(head, value, false))
            return false;
        // The first comparison keeps the additions after it from overflowing. A number equal to
        // the table size is refused too, as that entry is yet to come.
        if (value > std::numeric_limits<qint64>::max() - kReferenceBase || value + kReferenceBase < 0
            || value + kReferenceBase >= tableSize)
            return malformed(u"a reference to something not yet in the archive"_s);
        number = qsizetype(value + kReferenceBase);
        return true;
    }

    // Lengths are signed, so 200 comes as Integer16; the single byte 0xC8 would be -56. After
    // success, sliced(m_pos, length) lies within the data.
    bool readLength(qint64 &length)
    {
        if (!readInteger(length, false))
            return false;
        if (length < 0)
            return malformed(u"a negative length"_s);
        if (length > m_data.size() - m_pos)
            return truncated();
        return true;
    }

    // A shared string's number, or -1 for nil.
    bool readSharedString(qsizetype &number)
    {
        quint8 head = 0;
        if (!takeByte(head))
            return false;
        if (head == Nil) {
            number = -1;
            return true;
        }
        if (head != New)
            return referenceFromHead(head, m_strings.size(), number);
        qint64 length = 0;
        if (!readLength(length))
            return false;
        m_strings.append(m_data.sliced(m_pos, length).toByteArray());
        // Class names and C strings get a slot here too, so that one number indexes both m_strings
        // and m_types.
        m_types.emplace_back();
        m_pos += length;
        number = m_strings.size() - 1;
        return true;
    }

    bool readName(QByteArray &name)
    {
        qsizetype number = 0;
        if (!readSharedString(number))
            return false;
        if (number < 0 || m_strings.at(number).isEmpty())
            return malformed(u"a class without a name"_s);
        name = m_strings.at(number);
        return true;
    }

    // Appends to the caller's lists, those of the stream at the top level and those of one object
    // below it. depth counts the enclosing objects, not structs or arrays.
    bool readGroup(QList<ArchivedGroup> &groups, QList<ArchivedValue> &values, int depth)
    {
        qsizetype number = 0;
        if (!readSharedString(number))
            return false;
        if (number < 0)
            return malformed(u"a group without a type"_s);
        const QByteArray &types = m_strings.at(number);
        if (types.size() > Unarchiver::kMaxTypeLength)
            return exceeded(u"a type string is too long"_s);
        std::shared_ptr<const TypeList> &parsed = m_types[size_t(number)];
        if (!parsed) {
            auto items = std::make_shared<TypeList>();
            if (!TypeParser(types).parseAll(*items))
                return malformed(u"a type string that cannot be read: \"%1\""_s.arg(QString::fromLatin1(types)));
            parsed = std::move(items);
        }
        // Copies the type string before any value is read: nested objects can append to m_strings
        // and move the element that types refers to.
        ArchivedGroup group{types, values.size(), 0};
        // The loop runs over the list on the heap, not over the slot in m_types, so it stays valid
        // when nested groups make m_types grow.
        for (const TypeItem &item : *parsed) {
            if (!readValue(item, values, depth))
                return false;
        }
        // An item can add several values or none: "{p=ff}" has count 2, "[0i]" has 0.
        group.count = values.size() - group.first;
        groups.append(std::move(group));
        return true;
    }

    bool readValue(const TypeItem &type, QList<ArchivedValue> &values, int depth)
    {
        // Comes before the loops and the slice that rely on it. "[1000000i]" with 20 bytes left
        // fails here, before a single element is appended.
        if (type.minSize > m_data.size() - m_pos)
            return truncated();
        if (type.letter == '{') {
            for (const TypeItem &field : type.children) {
                if (!readValue(field, values, depth))
                    return false;
            }
            return true;
        }
        ArchivedValue value;
        value.type = type.letter;
        if (type.letter == '[' && !type.isByteArray()) {
            for (qint64 i = 0; i < type.count; ++i) {
                if (!readValue(type.children.front(), values, depth))
                    return false;
            }
            return true;
        }
        if (!readSingleValue(type, value, depth))
            return false;
        values.append(std::move(value));
        return true;
    }

    // Reads a letter that makes exactly one value. A nil `@`, `*` or `#` leaves the kind at Nil,
    // and value.type still tells which letter it was.
    bool readSingleValue(const TypeItem &type, ArchivedValue &value, int depth)
    {
        switch (type.letter) {
        // One raw byte without a head: 0x84 in a `c` is -124 and does not mean New.
        case 'c':
        case 'C':
        case 'B': {
            quint8 byte = 0;
            if (!takeByte(byte))
                return false;
            value.kind = ArchivedValue::Kind::Integer;
            value.integer = type.letter == 'c' ? qint64(qint8(byte)) : qint64(byte);
            return true;
        }
        case 's':
        case 'i':
        case 'l':
        case 'q':
        case 'S':
        case 'I':
        case 'L':
        case 'Q':
            value.kind = ArchivedValue::Kind::Integer;
            // The head gives the width, the letter only the sign: 200 is the byte 0xC8 for an `I`,
            // but needs Integer16 for an `i`.
            return readInteger(value.integer, QByteArrayView("SILQ").contains(type.letter));
        case 'f':
        case 'd':
            return readReal(type.letter == 'f', value);
        case '+': {
            qint64 length = 0;
            if (!readLength(length))
                return false;
            value.kind = ArchivedValue::Kind::Bytes;
            value.bytes = m_data.sliced(m_pos, length).toByteArray();
            m_pos += length;
            return true;
        }
        case '[':
            value.kind = ArchivedValue::Kind::Bytes;
            value.bytes = m_data.sliced(m_pos, type.count).toByteArray(); // minSize checked the length
            m_pos += type.count;
            return true;
        case '*':
            return readCString(value);
        case '@':
            return readObject(value, depth);
        case '#':
            return readClassValue(value);
        }
        return malformed(u"an unknown type"_s);
    }

    bool readReal(bool single, ArchivedValue &value)
    {
        quint8 head = 0;
        if (!takeByte(head))
            return false;
        value.kind = ArchivedValue::Kind::Real;
        if (head != Real) { // integral values are written as integers
            qint64 integer = 0;
            if (!integerFromHead(head, integer, false))
                return false;
            value.real = double(integer);
            return true;
        }
        if (single) {
            quint32 raw = 0;
            if (!takeNumber(raw))
                return false;
            value.real = double(std::bit_cast<float>(raw));
        } else {
            quint64 raw = 0;
            if (!takeNumber(raw))
                return false;
            value.real = std::bit_cast<double>(raw);
        }
        return true;
    }

    // Finds a finished entry of the given kind. The pointer leads into m_table and lasts until the
    // next push_back(), so callers copy from it at once.
    bool tableEntry(quint8 head, TableEntry::Kind kind, const TableEntry *&entry)
    {
        qsizetype number = 0;
        if (!referenceFromHead(head, qsizetype(m_table.size()), number))
            return false;
        entry = &m_table[size_t(number)];
        if (entry->kind != kind)
            return malformed(u"a reference to the wrong kind of item"_s);
        if (!entry->finished)
            return malformed(u"a reference to a class of the chain being read"_s);
        return true;
    }

    bool readCString(ArchivedValue &value)
    {
        quint8 head = 0;
        if (!takeByte(head))
            return false;
        if (head == Nil)
            return true;
        value.kind = ArchivedValue::Kind::CString;
        if (head == New) {
            qsizetype number = 0;
            if (!readSharedString(number))
                return false;
            if (number < 0)
                return malformed(u"a C string without text"_s);
            value.bytes = m_strings.at(number);
            // A C string has a number here besides that of its shared string; a later reference
            // from a `*` value uses this one.
            m_table.push_back({TableEntry::Kind::CString, true, {}, {}, value.bytes});
            return true;
        }
        const TableEntry *entry = nullptr;
        if (!tableEntry(head, TableEntry::Kind::CString, entry))
            return false;
        value.bytes = entry->text;
        return true;
    }

    bool readClassValue(ArchivedValue &value)
    {
        std::shared_ptr<const ArchivedClass> chain;
        if (!readClassChain(chain))
            return false;
        if (chain) {
            value.kind = ArchivedValue::Kind::Class;
            value.objectClass = std::move(chain);
        }
        return true;
    }

    // A class and its superclasses up to the root (nil) or to a class read before.
    bool readClassChain(std::shared_ptr<const ArchivedClass> &chain)
    {
        // Table numbers of the classes that are new in this chain, subclass first, as the data
        // gives them.
        std::vector<size_t> fresh;
        std::shared_ptr<const ArchivedClass> tail;
        for (;;) {
            quint8 head = 0;
            if (!takeByte(head))
                return false;
            if (head == Nil)
                break;
            if (head != New) {
                const TableEntry *entry = nullptr;
                if (!tableEntry(head, TableEntry::Kind::Class, entry))
                    return false;
                // A class read before ends the chain, since its own superclasses are already
                // linked.
                tail = entry->objectClass;
                break;
            }
            if (fresh.size() >= size_t(Unarchiver::kMaxClassChain))
                return exceeded(u"a class chain is too long"_s);
            auto objectClass = std::make_shared<ArchivedClass>();
            qint64 version = 0;
            if (!readName(objectClass->name) || !readInteger(version, false))
                return false;
            if (version < std::numeric_limits<int>::min() || version > std::numeric_limits<int>::max())
                return malformed(u"a class version out of range"_s);
            objectClass->version = int(version);
            // Numbers follow the order of the data, so the class is entered before its superclass
            // is known and stays unfinished until it is linked below. A reference to it from
            // within the chain would close a ring, and tableEntry() refuses it.
            fresh.push_back(m_table.size());
            m_table.push_back({TableEntry::Kind::Class, false, {}, std::move(objectClass), {}});
        }
        // Links from the root end back, so that tail is complete when a subclass takes it. New
        // classes 5, 6 and 7 followed by nil get the chain lengths 3, 2 and 1.
        for (auto index = fresh.rbegin(); index != fresh.rend(); ++index) {
            ArchivedClass &objectClass = *m_table[*index].objectClass;
            objectClass.superclass = tail;
            objectClass.chainLength = 1 + (tail ? tail->chainLength : 0);
            // Ten new classes on top of a known one with chain length 8 pass the check in the loop
            // above and fail here at 17.
            if (objectClass.chainLength > Unarchiver::kMaxClassChain)
                return exceeded(u"a class chain is too long"_s);
            m_table[*index].finished = true;
            tail = m_table[*index].objectClass;
        }
        chain = std::move(tail);
        return true;
    }

    bool readObject(ArchivedValue &value, int depth)
    {
        quint8 head = 0;
        if (!takeByte(head))
            return false;
        if (head == Nil)
            return true;
        value.kind = ArchivedValue::Kind::Object;
        if (head != New) {
            qsizetype number = 0;
            if (!referenceFromHead(head, qsizetype(m_table.size()), number))
                return false;
            const TableEntry &entry = m_table[size_t(number)];
            if (entry.kind != TableEntry::Kind::Object)
                return malformed(u"a reference to the wrong kind of item"_s);
            if (entry.finished) {
                value.object = entry.object;
            } else {
                // Only the number is handed out: an object held by its own contents would be a
                // ring of shared pointers that is never freed, and a walk through it would not
                // end.
                value.kind = ArchivedValue::Kind::EnclosingObject;
                value.integer = number;
            }
            return true;
        }
        // A top-level object has depth 0, so 64 objects can nest and the 65th is refused.
        if (depth >= Unarchiver::kMaxDepth)
            return exceeded(u"objects are nested too deeply"_s);
        const size_t number = m_table.size(); // numbered before its class chain
        auto object = std::make_shared<ArchivedObject>();
        m_table.push_back({TableEntry::Kind::Object, false, object, {}, {}});
        if (!readClassChain(object->objectClass))
            return false;
        if (!object->objectClass)
            return malformed(u"an object without a class"_s);
        for (;;) {
            // Looks at the byte without taking it, as it is either the end mark or the head of the
            // next group's type string.
            if (m_pos >= m_data.size())
                return truncated();
            if (quint8(m_data[m_pos]) == EndOfObject) {
                ++m_pos;
                break;
            }
            if (!readGroup(object->groups, object->values, depth + 1))
                return false;
        }
        // Inner objects are finished by now, so their heights and weights are final. Two
        // references to an object of weight 1 make 3, two references to that one make 7; this
        // doubling is what the weight limit stops.
        for (const ArchivedValue &inner : std::as_const(object->values)) {
            if (inner.object)
                object->height = std::max(object->height, inner.object->height + 1);
            object->weight += weightOf(inner);
        }
        // The depth check alone does not bound this: with top-level objects that each refer to the
        // one before, depth stays 0 while height grows by one each time.
        if (object->height > Unarchiver::kMaxDepth)
            return exceeded(u"objects are nested too deeply"_s);
        if (object->weight > m_weightLimit)
            return exceeded(u"the archive refers to its objects too often"_s);
        m_table[number].finished = true;
        value.object = std::move(object);
        return true;
    }

    // An object counts with all it stands for, bytes and C strings with their size. Numbers,
    // classes, nil and EnclosingObject add 0.
    static qint64 weightOf(const ArchivedValue &value)
    {
        return value.object ? value.object->weight : value.bytes.size();
    }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    bool m_bigEndian = false;
    // Grows with the input: 100 bytes of data allow a weight of 1424.
    const qint64 m_weightLimit;
    QList<QByteArray> m_strings;
    std::vector<std::shared_ptr<const TypeList>> m_types; // parsed on first use, by shared-string number
    std::vector<TableEntry> m_table;
    Failure m_failure;
};

} // namespace

Result<ArchivedStream> Unarchiver::readStream(QByteArrayView data)
{
    return StreamReader(data).read();
}

Result<ArchivedValue> Unarchiver::unarchiveObjectWithData(QByteArrayView data)
{
    Result<ArchivedStream> stream = readStream(data);
    if (!stream)
        return stream.failure();
    if (stream->groups.isEmpty())
        return failure(Failure::Kind::Malformed, u"the archive holds no object"_s);
    if (stream->groups.size() > 1)
        return failure(Failure::Kind::Malformed, u"the archive holds more than its root object"_s);
    if (stream->groups.front().types != "@")
        return failure(Failure::Kind::Malformed, u"the archive's root is not an object"_s);
    // A group typed "@" has exactly one value, even for nil, so front() is valid here.
    return stream->values.front();
}

} // namespace qm
