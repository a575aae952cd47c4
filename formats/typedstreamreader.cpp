/*
 * Decodes a typed stream archive, either into whole object graphs or object by object in place, as
 * the caller steps through it. All methods share one position, one table of shared strings and one
 * table that numbers objects, classes and C strings in the order they first appear; references are
 * indexes into these, so every read must take its numbers in exactly that order. readHeader comes
 * first, as it sets the byte order and the starting position. When streaming, larger objects are
 * not kept: a reference to one moves the position back and decodes its bytes again, with
 * m_againTable and m_againString handing out the old numbers. The methods return false on failure,
 * and the first failure recorded is the one kept.
 */
#include "formats/typedstreamreader.h"

#include "formats/typedstreamtags.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <limits>

using namespace Qt::StringLiterals;

namespace qm {

using namespace typedstream;

namespace {

// The bytes that announce something other than a small number. The rest are numbers by themselves:
// read as signed they run from 0x92 = -110 up to 0x7F = 127.
bool isTag(quint8 byte) { return byte >= 0x80 && byte <= 0x91; }

} // namespace

// One element of a type string. An array holds its element type as its one child.
struct TypeItem {
    // For '[' and '{' the children hold the element or field types; for other letters they stay
    // empty.
    char letter = 0;
    qint64 count = 0;   // arrays: the number of elements
    qint64 minSize = 1; // the fewest bytes a value of this type takes
    QList<TypeItem> children;

    // The children may be looked at here because parseArray accepts no array without an element.
    // Byte arrays stand in the stream as raw bytes, while other arrays are read element by
    // element.
    bool isByteArray() const { return letter == '[' && (children.front().letter == 'c' || children.front().letter == 'C'); }
};
using TypeList = QList<TypeItem>;

namespace {

// For sizes, which are not negative. A product too large becomes the largest qint64, which no
// remaining byte count reaches, so readValue then reports the archive as cut short.
qint64 saturatingMultiply(qint64 a, qint64 b)
{
    qint64 product = 0;
    return qMulOverflow(a, b, &product) ? std::numeric_limits<qint64>::max() : product;
}

// Recursive descent over one type string, each method leaving m_pos just after what it parsed. Its
// recursion is as deep as the brackets nest, which the length limit in readGroup keeps bounded.
// After a false result the items are incomplete and must be dropped.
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
        // An empty type string is refused, so a parsed list has at least one item.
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
            // These letters keep the default minSize of 1, as even nil or a small number takes a
            // byte.
            return true;
        case '[':
            return parseArray(item);
        case '{':
            return parseStruct(item);
        default:
            return false; // selectors, atoms, pointers and unknown letters carry nothing we read
        }
    }

    // Parses what follows '[': "[12c]" gives count 12, one child 'c' and minSize 12 * 1 = 12. A
    // count of 0 is accepted, giving minSize 0, but a missing count is not.
    bool parseArray(TypeItem &item)
    {
        const qsizetype digits = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
            // A count past qint64 is refused here, since a wrapped one could look small and pass
            // the later size check.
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

    // Parses what follows '{': in "{p=ii}" the name p is skipped and the two fields give minSize 1
    // + 1 = 2. A struct without '=' or without fields is refused.
    bool parseStruct(TypeItem &item)
    {
        while (m_pos < m_text.size() && m_text[m_pos] != '=' && m_text[m_pos] != '}')
            ++m_pos;
        if (m_pos >= m_text.size() || m_text[m_pos++] != '=')
            return false;
        item.minSize = 0;
        while (m_pos < m_text.size() && m_text[m_pos] != '}') {
            TypeItem field;
            if (!parseOne(field))
                return false;
            item.minSize = std::min(std::numeric_limits<qint64>::max() / 2, item.minSize + field.minSize);
            item.children.append(std::move(field));
        }
        // The loop also stops when the text runs out, so this both demands the closing brace and
        // steps over it.
        return m_pos++ < m_text.size() && !item.children.isEmpty();
    }

    QByteArrayView m_text;
    qsizetype m_pos = 0;
};

// The largest object the table holds while objects are read in place: a number, an empty text.
constexpr qint64 kHeldWeight = 2;
// The fewest bytes of stream per table entry the table is made ready for when read in place: a
// project's entries take about 70 bytes for each of their objects.
constexpr qsizetype kBytesPerTableEntry = 32;

} // namespace

// What an object-table number stands for. Objects, classes and C strings are held beside the table,
// by `payload`, so that the table of a long stream stays small.
struct TypedStreamReader::TableEntry {
    // Objects, classes and C strings share one series of numbers, so whoever follows a reference
    // has to check the kind of the entry it leads to.
    enum Kind : quint8 {
        Object,
        Class,
        CString
    };
    quint64 head : 61 = 0; // an object's: where its class chain starts
    quint64 kind : 2 = Object;
    quint64 finished : 1 = false;
    qint32 payload = -1;    // in m_objects, m_classes or m_cStrings; -1 for an object not held
    quint32 stringMark = 0; // an object's: the shared strings read before it
};

// Both limits grow with the input: for 1000 bytes they are 4 * 1000 + 1024 = 5024. m_weightLimit
// bounds the weight of a single object, m_againBudget the bytes decoded again over the reader's
// whole life.
TypedStreamReader::TypedStreamReader(QByteArrayView data, bool streaming)
    : m_data(data)
    , m_streaming(streaming)
    , m_weightLimit(4 * qint64(data.size()) + 1024)
    , m_againBudget(4 * qint64(data.size()) + 1024)
{
    static_assert(sizeof(TableEntry) == 16, "a long stream has millions of them");
    // Read in place, a stream is mostly small objects of a few dozen bytes each: room for them all
    // from the start spares the copies and fresh pages of a table that doubles again and again.
    // What goes unused is never touched, so it takes no memory.
    if (streaming)
        m_table.reserve(size_t(data.size() / kBytesPerTableEntry));
}

// Defined here because TableEntry is complete only in this file, and destroying the table needs
// its full definition.
TypedStreamReader::~TypedStreamReader() = default;

Failure TypedStreamReader::fail(Failure::Kind kind, const QString &text)
{
    // Callers further up may fail again while unwinding, so an error already stored is left alone:
    // it names the place where reading first went wrong.
    if (m_failure.text.isEmpty())
        m_failure = qm::failure(kind, text + u" (at byte %1)"_s.arg(m_pos));
    return m_failure;
}

// Returns false, as do malformed and exceeded, so that a method can record the error and leave in
// one statement.
bool TypedStreamReader::truncated()
{
    fail(Failure::Kind::Malformed, u"the archive ends early"_s);
    return false;
}

bool TypedStreamReader::malformed(const QString &text)
{
    fail(Failure::Kind::Malformed, text);
    return false;
}

bool TypedStreamReader::exceeded(const QString &text)
{
    fail(Failure::Kind::LimitExceeded, text);
    return false;
}

// The 13 bytes are the version, the signature's length 11 and the signature itself. The
// signature's spelling tells the byte order, which has to be known before the system version, as
// that may be a multi-byte number. The system version is read only to move past it.
bool TypedStreamReader::readHeader(bool &bigEndian)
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

bool TypedStreamReader::takeByte(quint8 &byte)
{
    if (m_pos >= m_data.size())
        return truncated();
    byte = quint8(m_data[m_pos++]);
    return true;
}

template<typename T>
bool TypedStreamReader::takeNumber(T &value)
{
    // Compares with what is left instead of adding to m_pos, and leaves the position unmoved when
    // the number does not fit.
    if (m_data.size() - m_pos < qsizetype(sizeof(T)))
        return truncated();
    const char *at = m_data.data() + m_pos;
    value = m_bigEndian ? qFromBigEndian<T>(at) : qFromLittleEndian<T>(at);
    m_pos += sizeof(T);
    return true;
}

// Finishes an integer whose first byte the caller has already taken, which lets callers test that
// byte for Nil, New or Real first. A byte that is no tag is the value itself: 0xFE gives -2 signed
// and 254 unsigned. A tag for 16, 32 or 64 bits is followed by that many raw bits, and other tags
// are malformed.
bool TypedStreamReader::integerFromHead(quint8 head, qint64 &value, bool unsignedType)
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
        // The signed case has to go through the type of the same width to extend the sign: raw
        // 0xFFFF is -1 signed and 65535 unsigned.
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

bool TypedStreamReader::readInteger(qint64 &value, bool unsignedType)
{
    quint8 head = 0;
    return takeByte(head) && integerFromHead(head, value, unsignedType);
}

// A number written as (number - 110), checked against the size of its table.
bool TypedStreamReader::referenceFromHead(quint8 head, qsizetype tableSize, qsizetype &number)
{
    // References are read as signed, which lets one byte reach the numbers 0 to 237: 0x92 is -110
    // and gives 0, 0x95 is -107 and gives 3, and 0x7F is 127 and gives 237.
    qint64 value = 0;
    if (!integerFromHead(head, value, false))
        return false;
    // The first test keeps the additions after it from overflowing, so it has to stay first.
    if (value > std::numeric_limits<qint64>::max() - kReferenceBase || value + kReferenceBase < 0
        || value + kReferenceBase >= tableSize)
        return malformed(u"a reference to something not yet in the archive"_s);
    number = qsizetype(value + kReferenceBase);
    return true;
}

// A length that passes is at most the number of bytes left, which bytesAt and readSharedString
// rely on, as they do not check again.
bool TypedStreamReader::readLength(qint64 &length)
{
    if (!readInteger(length, false))
        return false;
    if (length < 0)
        return malformed(u"a negative length"_s);
    if (length > m_data.size() - m_pos)
        return truncated();
    return true;
}

// The caller must have checked the length. When streaming, the result points into the archive's
// own bytes without a copy, so it is valid only while they are, and it has no terminating zero.
QByteArray TypedStreamReader::bytesAt(qsizetype length)
{
    const char *at = m_data.data() + m_pos;
    m_pos += length;
    return m_streaming ? QByteArray::fromRawData(at, length) : QByteArray(at, length);
}

// Gives the number for an item met as new. On a first reading that is a fresh entry at the end of
// the table; while reading again it is the next old entry, whose kind must match what is being
// read. Returns -1, with the failure recorded, when it does not.
qsizetype TypedStreamReader::newTableNumber(quint8 kind)
{
    if (m_againTable < 0) {
        m_table.push_back({});
        m_table.back().kind = kind;
        return qsizetype(m_table.size()) - 1;
    }
    const qsizetype number = m_againTable++;
    if (number >= qsizetype(m_table.size()) || m_table[size_t(number)].kind != kind) {
        malformed(u"the archive reads differently the second time"_s);
        return -1;
    }
    return number;
}

// A shared string's number, or -1 for nil.
bool TypedStreamReader::readSharedString(qsizetype &number)
{
    quint8 head = 0;
    if (!takeByte(head))
        return false;
    if (head == Nil) {
        number = -1;
        return true;
    }
    // While reading again, only strings below m_againString count as known, which is the limit the
    // first reading had at this point.
    if (head != New)
        return referenceFromHead(head, m_againString >= 0 ? m_againString : m_strings.size(), number);
    // The text of a new string follows in the stream and is stored under the next number. While
    // reading again it is skipped, as m_strings has it already.
    qint64 length = 0;
    if (!readLength(length))
        return false;
    if (m_againString >= 0) { // read before: the same string, under the same number
        number = m_againString++;
        m_pos += length;
        return number < m_strings.size() || malformed(u"the archive reads differently the second time"_s);
    }
    // TableEntry keeps its string mark in 32 bits, so the count of strings must fit there.
    if (m_strings.size() >= std::numeric_limits<quint32>::max())
        return exceeded(u"too many shared strings"_s);
    m_strings.append(m_data.sliced(m_pos, length).toByteArray());
    // m_types grows in step with m_strings, so that readGroup can use a string's number as the
    // index of its parsed type.
    m_types.emplace_back();
    m_pos += length;
    number = m_strings.size() - 1;
    return true;
}

bool TypedStreamReader::readName(QByteArray &name)
{
    qsizetype number = 0;
    if (!readSharedString(number))
        return false;
    if (number < 0 || m_strings.at(number).isEmpty())
        return malformed(u"a class without a name"_s);
    name = m_strings.at(number);
    return true;
}

// Reads one type string and then the values it describes. The parsed type is stored under the
// string's number, so a type used by thousands of groups is parsed once.
bool TypedStreamReader::readGroup(QList<ArchivedGroup> &groups, QList<ArchivedValue> &values, int depth)
{
    qsizetype number = 0;
    if (!readSharedString(number))
        return false;
    if (number < 0)
        return malformed(u"a group without a type"_s);
    const QByteArray &types = m_strings.at(number);
    // Checked before parsing, because TypeParser recurses on nested brackets.
    if (types.size() > Unarchiver::kMaxTypeLength)
        return exceeded(u"a type string is too long"_s);
    std::shared_ptr<const TypeList> &parsed = m_types[size_t(number)];
    if (!parsed) {
        auto items = std::make_shared<TypeList>();
        if (!TypeParser(types).parseAll(*items))
            return malformed(u"a type string that cannot be read: \"%1\""_s.arg(QString::fromLatin1(types)));
        parsed = std::move(items);
    }
    // The list of parsed types may grow meanwhile; what it holds stays where it is.
    const TypeList *items = parsed.get();
    // The last use of `types` has to come before the values: reading them may append to m_strings
    // and move the string it refers to.
    ArchivedGroup group{types, values.size(), 0};
    for (const TypeItem &item : *items) {
        if (!readValue(item, values, depth))
            return false;
    }
    // One type item can add several values or none, so the count is taken from the list's growth:
    // going from 3 values to 5 gives first 3 and count 2.
    group.count = values.size() - group.first;
    groups.append(std::move(group));
    return true;
}

// Reads a group expected to hold one value. With another number of values it still returns true
// but leaves `value` alone, so the caller has to look at `count`. The two member lists are cleared
// and used again for each call.
bool TypedStreamReader::readLoneValue(int depth, ArchivedValue &value, qsizetype &count)
{
    m_loneGroups.clear();
    m_loneValues.clear();
    if (!readGroup(m_loneGroups, m_loneValues, depth))
        return false;
    count = m_loneValues.size();
    if (count == 1)
        value = std::move(m_loneValues.front());
    return true;
}

// Appends the values of one type item to a flat list. Structs and arrays leave no value of their
// own: "{p=i[3i]}" appends four integers. Only an array of bytes becomes a single value.
bool TypedStreamReader::readValue(const TypeItem &type, QList<ArchivedValue> &values, int depth)
{
    // Tested before any loop, so that a huge array count in a short archive fails at once instead
    // of after many appended values.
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

// Handles the types that give exactly one value. A nil object, class or C string returns true with
// the kind of `value` left as the caller made it.
bool TypedStreamReader::readSingleValue(const TypeItem &type, ArchivedValue &value, int depth)
{
    switch (type.letter) {
    case 'c':
    case 'C':
    case 'B': {
        quint8 byte = 0;
        if (!takeByte(byte))
            return false;
        value.kind = ArchivedValue::Kind::Integer;
        // Characters are raw bytes without tags: 0x81 is a value here, not the start of a longer
        // integer. 0xFF gives -1 for 'c' and 255 for 'C' and 'B'.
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
        // The capital letters are the unsigned types.
        return readInteger(value.integer, QByteArrayView("SILQ").contains(type.letter));
    case 'f':
    case 'd':
        return readReal(type.letter == 'f', value);
    case '+': {
        qint64 length = 0;
        if (!readLength(length))
            return false;
        value.kind = ArchivedValue::Kind::Bytes;
        value.bytes = bytesAt(length);
        return true;
    }
    case '[':
        value.kind = ArchivedValue::Kind::Bytes;
        value.bytes = bytesAt(type.count); // minSize checked the length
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

// A real such as 3.0 can stand as the integer byte 3, so a head other than Real goes to
// integerFromHead. After Real come 4 raw bytes for 'f' or 8 for 'd'.
bool TypedStreamReader::readReal(bool single, ArchivedValue &value)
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

// Follows a reference to a class or C string. The entry points into m_table, so it must be used
// before another item is added there.
bool TypedStreamReader::tableEntry(quint8 head, quint8 kind, const TableEntry *&entry)
{
    qsizetype number = 0;
    if (!referenceFromHead(head, qsizetype(m_table.size()), number))
        return false;
    entry = &m_table[size_t(number)];
    if (entry->kind != kind)
        return malformed(u"a reference to the wrong kind of item"_s);
    // Classes of a chain stay unfinished until the whole chain is linked, so this refuses a class
    // that would be its own ancestor.
    if (!entry->finished)
        return malformed(u"a reference to a class of the chain being read"_s);
    return true;
}

bool TypedStreamReader::readCString(ArchivedValue &value)
{
    quint8 head = 0;
    if (!takeByte(head))
        return false;
    if (head == Nil)
        return true;
    value.kind = ArchivedValue::Kind::CString;
    if (head == New) {
        qsizetype number = 0;
        // The shared string comes first and the table number second; a C string takes one of each
        // when its text is new, and both series must advance as they did in the archive.
        if (!readSharedString(number))
            return false;
        if (number < 0)
            return malformed(u"a C string without text"_s);
        const bool again = m_againTable >= 0;
        const qsizetype entry = newTableNumber(TableEntry::CString);
        if (entry < 0)
            return false;
        if (!again) {
            m_table[size_t(entry)].payload = qint32(m_cStrings.size());
            m_table[size_t(entry)].finished = true;
            m_cStrings.append(m_strings.at(number));
        }
        // The text is fetched through the entry, so a first and a repeated reading give the same
        // one.
        value.bytes = m_cStrings.at(m_table[size_t(entry)].payload);
        return true;
    }
    const TableEntry *entry = nullptr;
    if (!tableEntry(head, TableEntry::CString, entry))
        return false;
    value.bytes = m_cStrings.at(entry->payload);
    return true;
}

bool TypedStreamReader::readClassValue(ArchivedValue &value)
{
    // A null chain after a successful read means the class was nil.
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
bool TypedStreamReader::readClassChain(std::shared_ptr<const ArchivedClass> &chain)
{
    // The stream names the subclass first, but a class can be linked only when its superclass is
    // known. So the classes are numbered on the way up, collected in `fresh`, and linked from the
    // far end back. For A, its superclass B and then nil, B gets chainLength 1 and A gets 2.
    const bool again = m_againTable >= 0;
    std::vector<qsizetype> fresh;
    std::shared_ptr<const ArchivedClass> tail;
    for (;;) {
        quint8 head = 0;
        if (!takeByte(head))
            return false;
        if (head == Nil)
            break;
        if (head != New) {
            const TableEntry *entry = nullptr;
            if (!tableEntry(head, TableEntry::Class, entry))
                return false;
            tail = m_classes[size_t(entry->payload)];
            break;
        }
        // Limits the new classes while they are read; the check after linking also counts the part
        // of the chain that was known before.
        if (fresh.size() >= size_t(Unarchiver::kMaxClassChain))
            return exceeded(u"a class chain is too long"_s);
        QByteArray name;
        qint64 version = 0;
        if (!readName(name) || !readInteger(version, false))
            return false;
        if (version < std::numeric_limits<int>::min() || version > std::numeric_limits<int>::max())
            return malformed(u"a class version out of range"_s);
        const qsizetype number = newTableNumber(TableEntry::Class);
        if (number < 0)
            return false;
        fresh.push_back(number);
        if (again)
            continue; // the class read the first time stands in the table
        auto objectClass = std::make_shared<ArchivedClass>();
        objectClass->name = std::move(name);
        objectClass->version = int(version);
        m_table[size_t(number)].payload = qint32(m_classes.size());
        // Stored before it is linked, with its entry still unfinished, so that the number is taken
        // in stream order.
        m_classes.push_back(std::move(objectClass));
    }
    if (again) {
        // The first reading has linked these classes already, so the first one leads to the whole
        // chain. Without new classes the chain is the referenced one, or null for nil.
        chain = fresh.empty() ? std::move(tail) : m_classes[size_t(m_table[size_t(fresh.front())].payload)];
        return true;
    }
    for (auto index = fresh.rbegin(); index != fresh.rend(); ++index) {
        TableEntry &entry = m_table[size_t(*index)];
        ArchivedClass &objectClass = *m_classes[size_t(entry.payload)];
        objectClass.superclass = tail;
        objectClass.chainLength = 1 + (tail ? tail->chainLength : 0);
        if (objectClass.chainLength > Unarchiver::kMaxClassChain)
            return exceeded(u"a class chain is too long"_s);
        entry.finished = true;
        tail = m_classes[size_t(entry.payload)];
    }
    chain = std::move(tail);
    return true;
}

// Reads one object, which is nil, a reference or new. A reference gives the held object when there
// is one, and otherwise decodes the object again from its place in the stream.
bool TypedStreamReader::readObject(ArchivedValue &value, int depth)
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
        if (entry.kind != TableEntry::Object)
            return malformed(u"a reference to the wrong kind of item"_s);
        // An object still being read cannot be handed out yet, so a cycle is given as a value with
        // the number of the enclosing object. Objects being read again are finished in the table,
        // hence the search in m_readingAgain.
        if (!entry.finished || std::find(m_readingAgain.begin(), m_readingAgain.end(), number) != m_readingAgain.end()) {
            value.kind = ArchivedValue::Kind::EnclosingObject;
            value.integer = number;
            return true;
        }
        if (entry.payload >= 0) {
            value.object = m_objects[size_t(entry.payload)];
            return true;
        }
        return readAgain(number, value, depth);
    }
    if (depth >= Unarchiver::kMaxDepth)
        return exceeded(u"objects are nested too deeply"_s);
    const bool again = m_againTable >= 0;
    const qsizetype number = newTableNumber(TableEntry::Object); // numbered before its class chain
    if (number < 0)
        return false;
    if (!again) {
        // The position is already past the New byte, so a later reading starts directly at the
        // class chain. The string mark is taken before the chain too, as the chain may add
        // strings.
        m_table[size_t(number)].head = quint64(m_pos);
        m_table[size_t(number)].stringMark = quint32(m_strings.size());
    }
    return readObjectContents(number, value, depth);
}

// An object's class chain and groups, read the first time or again.
bool TypedStreamReader::readObjectContents(qsizetype number, ArchivedValue &value, int depth)
{
    auto object = std::make_shared<ArchivedObject>();
    if (!readClassChain(object->objectClass))
        return false;
    // A class chain that is nil reads without error, so it has to be refused separately.
    if (!object->objectClass)
        return malformed(u"an object without a class"_s);
    for (;;) {
        if (m_pos >= m_data.size())
            return truncated();
        // Only looked at, not taken: any other byte is the head of the next group's type string,
        // which readGroup reads itself.
        if (quint8(m_data[m_pos]) == EndOfObject) {
            ++m_pos;
            break;
        }
        if (!readGroup(object->groups, object->values, depth + 1))
            return false;
    }
    // Height is one more than that of the tallest inner object. Weight is added for every value,
    // so an object referred to twice is counted twice, although it may exist only once in memory.
    for (const ArchivedValue &inner : std::as_const(object->values)) {
        if (inner.object)
            object->height = std::max(object->height, inner.object->height + 1);
        object->weight += weightOf(inner);
    }
    if (object->height > Unarchiver::kMaxDepth)
        return exceeded(u"objects are nested too deeply"_s);
    if (object->weight > m_weightLimit)
        return exceeded(u"the archive refers to its objects too often"_s);
    // Finished is set only now, after the contents, so that a reference from inside is recognised
    // as a cycle. When streaming, an object heavier than kHeldWeight keeps payload -1, and later
    // references to it go through readAgain.
    if (m_againTable < 0) {
        TableEntry &entry = m_table[size_t(number)];
        entry.finished = true;
        if (!m_streaming || object->weight <= kHeldWeight) {
            entry.payload = qint32(m_objects.size());
            m_objects.push_back(object);
        }
    }
    value.object = std::move(object);
    return true;
}

// An object the table does not hold, read again where it stands, its new items taking the numbers
// they took the first time.
bool TypedStreamReader::readAgain(qsizetype number, ArchivedValue &value, int depth)
{
    // For object 5 with string mark 9, the position goes back to its class chain, new table items
    // take numbers from 6 and new strings from 9. The object's own number was taken before its
    // chain, hence the + 1.
    const qsizetype start = qsizetype(m_table[size_t(number)].head);
    const qsizetype resume = m_pos;
    const qsizetype againTable = std::exchange(m_againTable, number + 1);
    const qsizetype againString = std::exchange(m_againString, m_table[size_t(number)].stringMark);
    m_pos = start;
    m_readingAgain.push_back(number);
    const bool read = readObjectContents(number, value, depth);
    // Charged before the position is restored. An inner object read again puts the position back
    // itself, so its bytes are charged by its own call. With a budget of 5024, an object of 200
    // bytes can be read again 25 times; the 26th leaves -176 and fails.
    m_againBudget -= m_pos - start;
    m_readingAgain.pop_back();
    // The old values are put back rather than cleared, because this call may itself run inside
    // another repeated reading.
    m_againTable = againTable;
    m_againString = againString;
    if (!read)
        return false;
    // Goes on just behind the reference. After a failure the position stays where reading stopped.
    m_pos = resume;
    if (m_againBudget < 0)
        return exceeded(u"the archive refers to its objects too often"_s);
    return true;
}

// Opens an object without building it: takes the group's type, which must be "@", and the class
// chain, and leaves the position at the first group. The caller reads the groups and then passes
// `number` to endObjectInPlace. Nil is a failure here, since there would be nothing to open.
bool TypedStreamReader::beginObjectInPlace(int depth, qsizetype &number, std::shared_ptr<const ArchivedClass> &objectClass)
{
    qsizetype types = 0;
    if (!readSharedString(types))
        return false;
    if (types < 0 || m_strings.at(types) != "@")
        return malformed(u"an object was expected"_s);
    quint8 head = 0;
    if (!takeByte(head))
        return false;
    if (head == Nil)
        return malformed(u"an object was expected"_s);
    if (depth >= Unarchiver::kMaxDepth)
        return exceeded(u"objects are nested too deeply"_s);
    if (head != New)
        return beginObjectAgain(head, number, objectClass);
    const bool again = m_againTable >= 0;
    number = newTableNumber(TableEntry::Object);
    if (number < 0)
        return false;
    // Only a first reading sets the entry's start; a repeated one finds it in place.
    if (!again) {
        TableEntry &entry = m_table[size_t(number)];
        entry.head = quint64(m_pos);
        entry.stringMark = quint32(m_strings.size());
    }
    if (!readClassChain(objectClass))
        return false;
    return objectClass || malformed(u"an object without a class"_s);
}

// A reference where an object is read in place: the object read again from where it stands, its
// new items taking the numbers they took the first time, up to endObjectInPlace.
bool TypedStreamReader::beginObjectAgain(quint8 head, qsizetype &number, std::shared_ptr<const ArchivedClass> &objectClass)
{
    if (!referenceFromHead(head, qsizetype(m_table.size()), number))
        return false;
    const TableEntry &entry = m_table[size_t(number)];
    if (entry.kind != TableEntry::Object)
        return malformed(u"a reference to the wrong kind of item"_s);
    // Where readObject reports a cycle as a value, reading in place has to refuse it, as the
    // caller would descend into the same object without end.
    if (!entry.finished || std::find(m_readingAgain.begin(), m_readingAgain.end(), number) != m_readingAgain.end())
        return malformed(u"an object that contains itself"_s);
    // Saves the state to return to, so it must come before the assignments below. These records
    // form a stack, because an object opened again may hold further references opened the same
    // way.
    m_inPlaceAgain.push_back({number, m_pos, m_againTable, m_againString, qsizetype(entry.head)});
    m_readingAgain.push_back(number);
    m_againTable = number + 1;
    m_againString = entry.stringMark;
    m_pos = qsizetype(entry.head);
    if (!readClassChain(objectClass))
        return false;
    return objectClass || malformed(u"an object without a class"_s);
}

// Looks up the string a head refers to without moving the position, which must stand just after
// that head. Null means that this quick way does not apply, not that the archive is wrong: nothing
// is recorded, and the caller falls back to the general path. The pointer lasts until m_strings
// grows.
const QByteArray *TypedStreamReader::referencedString(quint8 head) const
{
    if (head == New || head == Nil || (isTag(head) && head != Integer16 && head != Integer32))
        return nullptr;
    qint64 value = qint8(head);
    if (head == Integer16 || head == Integer32) {
        const qsizetype width = head == Integer16 ? 2 : 4;
        if (m_data.size() - m_pos < width)
            return nullptr;
        const char *at = m_data.data() + m_pos;
        value = head == Integer16 ? qint64(qint16(m_bigEndian ? qFromBigEndian<quint16>(at) : qFromLittleEndian<quint16>(at)))
                                  : qint64(qint32(m_bigEndian ? qFromBigEndian<quint32>(at) : qFromLittleEndian<quint32>(at)));
    }
    const qint64 number = value + kReferenceBase;
    // While reading again the limit on string numbers is another one, so this lookup declines.
    return number >= 0 && number < m_strings.size() && m_againString < 0 ? &m_strings.at(number) : nullptr;
}

// A short cut for one common shape: a new object whose class is a one-byte reference and whose
// only group is "+" with its bytes. False means the shape did not match; the position and the
// stored failure are then as before, and the caller can read the object the general way.
bool TypedStreamReader::readPlainTextObject(std::shared_ptr<const ArchivedClass> &objectClass, QByteArray &bytes)
{
    if (m_againTable >= 0)
        return false;
    const qsizetype start = m_pos;
    const auto decline = [&] {
        m_pos = start;
        return false;
    };
    // Each step takes a byte or a reference only when it is the one expected, so that nothing read
    // here needs undoing but the position.
    const auto takeString = [&](QByteArrayView expected) {
        if (m_pos >= m_data.size())
            return false;
        const quint8 head = quint8(m_data[m_pos++]);
        const QByteArray *text = referencedString(head);
        if (!text || *text != expected)
            return false;
        // referencedString only looked at a wide number, so its 2 or 4 bytes are stepped over
        // here.
        m_pos += head == Integer16 ? 2 : head == Integer32 ? 4
                                                           : 0;
        return true;
    };
    if (!takeString("@") || m_pos >= m_data.size() || quint8(m_data[m_pos]) != New)
        return decline();
    ++m_pos;
    // The same starting point that readObject stores: just after New, at the class.
    const qsizetype head = m_pos;
    if (m_pos >= m_data.size())
        return decline();
    const quint8 classHead = quint8(m_data[m_pos++]);
    qsizetype classNumber = 0;
    if (isTag(classHead)) // a new class, nil, or a number past one byte
        return decline();
    classNumber = qsizetype(qint8(classHead)) + kReferenceBase;
    // The general path reports a bad class reference as a failure; here it only declines, so that
    // the general path can give the reason.
    if (classNumber < 0 || classNumber >= qsizetype(m_table.size()) || m_table[size_t(classNumber)].kind != TableEntry::Class
        || !m_table[size_t(classNumber)].finished)
        return decline();
    if (!takeString("+"))
        return decline();
    qint64 length = 0;
    if (m_pos >= m_data.size())
        return decline();
    const quint8 lengthHead = quint8(m_data[m_pos]);
    if (lengthHead == Integer64 || (isTag(lengthHead) && lengthHead != Integer16 && lengthHead != Integer32))
        return decline();
    // readLength may record a failure for a negative or too large length. It is taken back on
    // declining, as otherwise it would hide later errors.
    const Failure before = m_failure;
    // One byte beyond the text is needed for the end mark: with 5 bytes left, a length of 4 fits
    // and 5 does not. If another group follows the text, that byte differs and the shape does not
    // match.
    if (!readLength(length) || length > m_data.size() - m_pos - 1 || quint8(m_data[m_pos + length]) != EndOfObject) {
        m_failure = before;
        return decline();
    }
    objectClass = m_classes[size_t(m_table[size_t(classNumber)].payload)];
    bytes = bytesAt(length);
    ++m_pos; // the end of the object
    // Adding the entry last gives the same number as the general path, since the references before
    // it took none. Its payload stays -1, so a later reference decodes the object again from
    // `head`.
    m_table.push_back({});
    TableEntry &entry = m_table.back();
    entry.head = quint64(head);
    entry.stringMark = quint32(m_strings.size());
    entry.finished = true;
    return true;
}

// Returns an object already held when the next two bytes are the type "@" and a reference to it,
// and steps over both. Null means that nothing was taken and the caller reads on in the usual way.
// The object still belongs to m_objects.
const ArchivedObject *TypedStreamReader::readHeldObject()
{
    if (m_againTable >= 0 || !m_readingAgain.empty() || m_data.size() - m_pos < 2)
        return nullptr;
    const quint8 typesHead = quint8(m_data[m_pos]);
    const quint8 head = quint8(m_data[m_pos + 1]);
    // With both bytes free of tags, each is a complete reference, so stepping 2 bytes is exact.
    if (isTag(typesHead) || isTag(head))
        return nullptr;
    const QByteArray *types = referencedString(typesHead);
    const qsizetype number = qsizetype(qint8(head)) + kReferenceBase;
    if (!types || types->size() != 1 || types->front() != '@' || number < 0 || number >= qsizetype(m_table.size()))
        return nullptr;
    const TableEntry &entry = m_table[size_t(number)];
    if (entry.kind != TableEntry::Object || !entry.finished || entry.payload < 0)
        return nullptr;
    m_pos += 2;
    return m_objects[size_t(entry.payload)].get();
}

// Looks without taking the byte. It is false at the end of the data as well, so a loop over groups
// ends there through the failed read, not through this test.
bool TypedStreamReader::atEndOfObject() const
{
    return m_pos < m_data.size() && quint8(m_data[m_pos]) == EndOfObject;
}

// Closes what beginObjectInPlace opened; the calls must nest, innermost object first. The caller
// must have read every group, since one left over is a failure.
bool TypedStreamReader::endObjectInPlace(qsizetype number)
{
    if (!atEndOfObject())
        return m_pos >= m_data.size() ? truncated() : malformed(u"an object holds more than was expected"_s);
    ++m_pos;
    // Only an object reached through a reference has a record on top of the stack. Closing it
    // charges its bytes to the budget, returns to just behind the reference and restores the
    // numbering in force there.
    if (!m_inPlaceAgain.empty() && m_inPlaceAgain.back().number == number) {
        const ReadingAgain done = m_inPlaceAgain.back();
        m_inPlaceAgain.pop_back();
        m_readingAgain.pop_back();
        m_againBudget -= m_pos - done.start;
        m_pos = done.resume;
        m_againTable = done.table;
        m_againString = done.string;
        return m_againBudget >= 0 || exceeded(u"the archive refers to its objects too often"_s);
    }
    // Now references to the object become valid. While reading again the entry is finished already
    // and stays as it is.
    if (m_againTable < 0)
        m_table[size_t(number)].finished = true;
    return true;
}

} // namespace qm
