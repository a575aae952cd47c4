/*
 * Turns the bytes of a binary property list into a tree of values. checkTrailer() must run first:
 * it fills in the sizes and the table position that the other methods compute with, and proves
 * that the offset table can be read. parse() then counts references to find the shared objects and
 * builds the tree from the top object down, readObject() and readContainer() calling each other. A
 * problem is stored by fail(), whose false return travels up through the callers to parse().
 */
#include "formats/plistbinaryreader.h"

#include <QtEndian>

#include <cstring>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// Limits how deep readObject() and readContainer() may call each other, and so the use of the
// stack; the top object is at depth 0.
constexpr int MaxDepth = 512;
constexpr qint64 TrailerSize = 32;

// Checks no bounds: the caller has made sure that `size` bytes are there. The loop serves the odd
// widths a UID may have: 01 02 03 gives 0x010203, or 66051.
quint64 readBigEndian(const uchar *p, int size)
{
    switch (size) {
    case 1:
        return p[0];
    case 2:
        return qFromBigEndian<quint16>(p);
    case 4:
        return qFromBigEndian<quint32>(p);
    case 8:
        return qFromBigEndian<quint64>(p);
    }
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | p[i];
    return value;
}

bool isValidSize(int size)
{
    return size == 1 || size == 2 || size == 4 || size == 8;
}

// Whether a * b stays within the limit, found by division because the product itself could wrap
// around. For a limit of 10 and b of 4, a may be 2 at most.
bool multiplyFits(quint64 a, quint64 b, quint64 limit)
{
    return b == 0 || a <= limit / b;
}

bool isContainer(uchar marker)
{
    const int kind = marker >> 4;
    return kind == 0xA || kind == 0xC || kind == 0xD;
}

// Every object is built where its one reference puts it; only the objects referenced more than once
// are kept, built once, for their other references.
class BinaryParser {
public:
    explicit BinaryParser(const QByteArray &bytes)
        : m_data(reinterpret_cast<const uchar *>(bytes.constData()))
        , m_size(quint64(bytes.size()))
    {
    }

    bool checkTrailer();
    Result<PlistValue> parse();

private:
    // Building lasts while a container's children are read, so meeting it again means a cycle.
    // Built is reached by shared objects alone; others go back to Unbuilt, as nothing refers to
    // them again.
    enum class State : quint8 {
        Unbuilt,
        Building,
        Built
    };
    // An object referenced more than once, with the values it stands for once shared references
    // are followed.
    struct Shared {
        PlistValue value;
        quint64 expanded = 0;
    };
    // Marks an object without a slot in m_shared.
    static constexpr quint32 NotShared = std::numeric_limits<quint32>::max();

    // The index must be below m_objectCount; the result is below m_tableOffset once checkTrailer()
    // has passed.
    quint64 offsetOf(quint64 index) const
    {
        return readBigEndian(m_data + m_tableOffset + index * quint64(m_offsetSize), m_offsetSize);
    }
    // Kept apart from fail() because findSharedObjects() passes over a bad count, while
    // readCount() reports it when the object is really read.
    enum class CountProblem : quint8 {
        None,
        Malformed,
        PastTheEnd,
        OutOfRange
    };
    CountProblem countAt(quint64 &at, quint64 low, quint64 &count) const;
    bool containerFits(quint64 at, quint64 count, quint64 references) const;
    void findSharedObjects();
    bool readObject(quint64 index, int depth, PlistValue &value, quint64 &expanded);
    bool readCount(quint64 &at, quint64 low, quint64 &count);
    bool readReference(quint64 at, quint64 &index) const;
    bool readContainer(quint64 at, quint64 count, bool isDictionary, int depth, PlistValue &value, quint64 &expanded);
    bool addExpanded(quint64 &expanded, quint64 count);
    bool fail(const QString &text, Failure::Kind kind = Failure::Kind::Malformed);

    const uchar *m_data;
    quint64 m_size;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_topObject = 0;
    quint64 m_tableOffset = 0;

    std::vector<State> m_state;
    std::vector<quint32> m_sharedSlot; // empty when no object is referenced twice
    std::vector<Shared> m_shared;
    std::optional<Failure> m_failure;
};

bool BinaryParser::checkTrailer()
{
    // The smallest size is 8 bytes of header, one of body and the trailer, 41 in all. It is tested
    // first, so that the comparison and the trailer reads stay inside the data. The eighth header
    // byte is not looked at.
    if (m_size < 8 + 1 + TrailerSize || std::memcmp(m_data, "bplist0", 7) != 0)
        return false;
    const uchar *trailer = m_data + m_size - TrailerSize;
    m_offsetSize = trailer[6];
    m_refSize = trailer[7];
    m_objectCount = readBigEndian(trailer + 8, 8);
    m_topObject = readBigEndian(trailer + 16, 8);
    m_tableOffset = readBigEndian(trailer + 24, 8);
    constexpr quint64 maxSigned = quint64(std::numeric_limits<qint64>::max());
    // A table at 9 or later leaves at least one byte for objects after the header.
    if (!isValidSize(m_offsetSize) || !isValidSize(m_refSize) || m_objectCount < 1 || m_objectCount > maxSigned
        || m_topObject >= m_objectCount || m_tableOffset < 9 || m_tableOffset >= m_size - TrailerSize)
        return false;
    // The length must be exactly what the trailer says: no byte more, no byte less.
    if (!multiplyFits(m_objectCount, quint64(m_offsetSize), m_size)
        || m_tableOffset + m_objectCount * quint64(m_offsetSize) + TrailerSize != m_size)
        return false;
    // References must be wide enough for the count: one byte serves up to 255 objects, while 256
    // need two. Width 8 is left out because a shift by 64 bits is undefined.
    if (m_refSize < 8 && (quint64(1) << (8 * m_refSize)) <= m_objectCount)
        return false;
    // The same for offsets: with one byte each, the table may start at 255 but not at 256.
    if (m_offsetSize < 8 && (quint64(1) << (8 * m_offsetSize)) <= m_tableOffset)
        return false;
    // Lets the marker of any object be read without a further check. That an offset lies past the
    // header is tested here for the top object alone, and for the others when they are met.
    for (quint64 i = 0; i < m_objectCount; ++i) {
        if (offsetOf(i) >= m_tableOffset)
            return false;
    }
    return offsetOf(m_topObject) >= 8;
}

Result<PlistValue> BinaryParser::parse()
{
    m_state.assign(m_objectCount, State::Unbuilt);
    findSharedObjects();
    PlistValue root;
    quint64 expanded = 0;
    // Every false return of readObject() comes from a fail(), so m_failure is set here.
    if (!readObject(m_topObject, 0, root, expanded))
        return *m_failure;
    return root;
}

// Counts the references of every container that can be read (and the root's), whichever are
// reached: an object referenced once is reached at most once.
void BinaryParser::findSharedObjects()
{
    // Counts stop at 2, which stands for two or more; the top object starts at 1 because the
    // caller's use of it is a reference too.
    std::vector<quint8> references(m_objectCount, 0);
    references[m_topObject] = 1;
    quint64 shared = 0;
    const auto refer = [&](quint64 index) {
        // An index out of range is ignored here and reported by readReference() if its container
        // is read. `shared` grows at the step from 1 to 2 alone, so it counts objects and not
        // references.
        if (index < m_objectCount && references[index] < 2 && ++references[index] == 2)
            ++shared;
    };
    for (quint64 i = 0; i < m_objectCount; ++i) {
        quint64 at = offsetOf(i);
        if (at < 8 || !isContainer(m_data[at]))
            continue;
        const uchar marker = m_data[at++];
        quint64 count = 0;
        const quint64 refs = (marker >> 4) == 0xD ? 2 : 1;
        if (countAt(at, marker & 0x0F, count) != CountProblem::None || !containerFits(at, count, refs))
            continue;
        // For a dictionary this covers the keys and then the values, stored as two runs of `count`
        // references.
        for (quint64 r = 0; r < count * refs; ++r)
            refer(readBigEndian(m_data + at + r * quint64(m_refSize), m_refSize));
    }
    if (shared == 0)
        return;
    m_sharedSlot.assign(m_objectCount, NotShared);
    m_shared.resize(shared);
    quint32 slot = 0;
    for (quint64 i = 0; i < m_objectCount; ++i) {
        // Slots are numbered in object order: counts of 1, 2, 0, 2 give slot 0 to the second
        // object and slot 1 to the fourth, as many as m_shared has room for.
        if (references[i] == 2)
            m_sharedSlot[i] = slot++;
    }
}

// A count above 14 follows the marker as an integer object of its own.
BinaryParser::CountProblem BinaryParser::countAt(quint64 &at, quint64 low, quint64 &count) const
{
    // `at` points just past the marker and moves on only when a separate count was read. Marker AF
    // followed by 11 01 00 is an array of 256: the low digit 1 of 11 means 1 << 1 = 2 bytes, and
    // `at` advances by 3.
    if (low != 0xF) {
        count = low;
        return CountProblem::None;
    }
    if (at >= m_tableOffset || (m_data[at] & 0xF0) != 0x10 || (m_data[at] & 0x0F) > 3)
        return CountProblem::Malformed;
    const int size = 1 << (m_data[at] & 0x0F);
    if (at + 1 + quint64(size) > m_tableOffset)
        return CountProblem::PastTheEnd;
    count = readBigEndian(m_data + at + 1, size);
    // Callers cast the count to qsizetype, which is signed.
    if (count > quint64(std::numeric_limits<qint64>::max()))
        return CountProblem::OutOfRange;
    at += 1 + quint64(size);
    return CountProblem::None;
}

bool BinaryParser::containerFits(quint64 at, quint64 count, quint64 references) const
{
    // The first test keeps the sum in the second from wrapping. Three dictionary entries with
    // 2-byte references need 3 * 2 * 2 = 12 bytes before the table.
    return multiplyFits(count, references * quint64(m_refSize), m_tableOffset)
           && at + count * references * quint64(m_refSize) <= m_tableOffset;
}

bool BinaryParser::readCount(quint64 &at, quint64 low, quint64 &count)
{
    switch (countAt(at, low, count)) {
    case CountProblem::None:
        return true;
    case CountProblem::Malformed:
        return fail(u"malformed object count"_s);
    case CountProblem::PastTheEnd:
        return fail(u"object count past the end of the objects"_s);
    case CountProblem::OutOfRange:
        return fail(u"object count out of range"_s);
    }
    return false;
}

bool BinaryParser::readReference(quint64 at, quint64 &index) const
{
    // The bytes are known to be there from containerFits(); the index they hold can still be
    // anything.
    index = readBigEndian(m_data + at, m_refSize);
    return index < m_objectCount;
}

// Builds one object into `value` and sets `expanded` to the number of values it stands for, itself
// included. Whatever its type, a shared object is stored at the end for its later references.
bool BinaryParser::readObject(quint64 index, int depth, PlistValue &value, quint64 &expanded)
{
    const quint32 slot = m_sharedSlot.empty() ? NotShared : m_sharedSlot[index];
    // Built implies a slot, so the index into m_shared is valid here.
    if (m_state[index] == State::Built) {
        value = m_shared[slot].value;
        expanded = m_shared[slot].expanded;
        return true;
    }
    if (m_state[index] == State::Building)
        return fail(u"an object contains itself"_s);
    if (depth >= MaxDepth)
        return fail(u"nesting too deep"_s, Failure::Kind::LimitExceeded);
    quint64 at = offsetOf(index);
    if (at < 8)
        return fail(u"object offset out of range"_s);
    const uchar marker = m_data[at++];
    const quint64 low = marker & 0x0F;
    // Cannot wrap: the offset is below the table, so one past it is at most the table's start.
    const quint64 available = m_tableOffset - at; // bytes of the body that may follow
    quint64 count = 0;
    expanded = 1;
    switch (marker >> 4) {
    case 0x0:
        if (marker == 0x08 || marker == 0x09) {
            value = PlistValue(marker == 0x09);
            break;
        }
        if (marker == 0x00)
            return fail(u"a null object has no property-list form"_s, Failure::Kind::Unsupported);
        return fail(u"invalid object marker"_s);
    case 0x1: {
        if (low > 4 || (quint64(1) << low) > available)
            return fail(u"malformed integer"_s);
        const int size = 1 << low;
        if (size == 16) // only the low eight bytes count, unsigned: how 2^63 .. 2^64-1 are stored
            value = PlistValue::fromUnsigned(readBigEndian(m_data + at + 8, 8));
        else
            value = PlistValue(qint64(readBigEndian(m_data + at, size)));
        break;
    }
    case 0x2: {
        if ((low != 2 && low != 3) || (quint64(1) << low) > available)
            return fail(u"malformed real"_s);
        if (low == 2) {
            const quint32 bits = quint32(readBigEndian(m_data + at, 4));
            float real;
            std::memcpy(&real, &bits, 4);
            value = PlistValue(double(real));
        } else {
            const quint64 bits = readBigEndian(m_data + at, 8);
            double real;
            std::memcpy(&real, &bits, 8);
            value = PlistValue(real);
        }
        break;
    }
    case 0x3: {
        if (marker != 0x33 || available < 8)
            return fail(u"malformed date"_s);
        const quint64 bits = readBigEndian(m_data + at, 8);
        double seconds;
        std::memcpy(&seconds, &bits, 8);
        value = PlistValue::fromAbsoluteTime(seconds);
        break;
    }
    case 0x4:
    case 0x5:
    case 0x6: {
        if (!readCount(at, low, count))
            return false;
        const quint64 unit = (marker >> 4) == 0x6 ? 2 : 1;
        // Length is counted in characters for UTF-16, hence two bytes a unit.
        if (!multiplyFits(count, unit, m_tableOffset) || at + count * unit > m_tableOffset)
            return fail(u"object past the end of the objects"_s);
        const char *body = reinterpret_cast<const char *>(m_data + at);
        if ((marker >> 4) == 0x4) {
            value = PlistValue(QByteArray(body, qsizetype(count)));
        } else if ((marker >> 4) == 0x5) {
            value = PlistValue(QString::fromLatin1(body, qsizetype(count))); // bytes past 7F as Latin-1
        } else {
            QString text(qsizetype(count), Qt::Uninitialized); // UTF-16BE, not validated
            qFromBigEndian<char16_t>(body, text.size(), text.data());
            value = PlistValue(std::move(text));
        }
        break;
    }
    case 0x8: {
        // The low digit is the length less one: marker 82 has three bytes after it.
        if (low + 1 > 8 || low + 1 > available)
            return fail(u"malformed UID"_s);
        const quint64 uid = readBigEndian(m_data + at, int(low + 1));
        if (uid > std::numeric_limits<quint32>::max())
            return fail(u"UID out of range"_s);
        value = PlistValue::fromUid(uid);
        break;
    }
    case 0xA:
    case 0xC: // a set reads as a list: the property-list types have no set
    case 0xD:
        if (!readCount(at, low, count))
            return false;
        // Must be set before the children are read, or an array that refers to itself would
        // recurse until the depth limit instead of being named a cycle.
        m_state[index] = State::Building;
        if (!readContainer(at, count, (marker >> 4) == 0xD, depth, value, expanded))
            return false;
        m_state[index] = State::Unbuilt;
        break;
    default:
        return fail(u"invalid object marker"_s);
    }
    if (slot != NotShared) {
        m_shared[slot] = {value, expanded};
        m_state[index] = State::Built;
    }
    return true;
}

bool BinaryParser::readContainer(quint64 at, quint64 count, bool isDictionary, int depth, PlistValue &value,
                                 quint64 &expanded)
{
    // Comes before the reserve calls, so that a forged count cannot ask for more entries than the
    // file has references.
    if (!containerFits(at, count, isDictionary ? 2 : 1))
        return fail(u"container past the end of the objects"_s);
    const quint64 refSize = quint64(m_refSize);
    PlistArray array;
    PlistDictionary::Builder entries;
    if (isDictionary)
        entries.reserve(qsizetype(count));
    else
        array.reserve(qsizetype(count));
    for (quint64 i = 0; i < count; ++i) {
        quint64 valueIndex = 0;
        // Values follow all the keys. With 3 entries and 2-byte references, entry 1 has its key at
        // at + 2 and its value at at + (3 + 1) * 2 = at + 8.
        if (!readReference(at + (isDictionary ? count + i : i) * refSize, valueIndex))
            return fail(u"object reference out of range"_s);
        PlistValue key;
        if (isDictionary) {
            quint64 keyIndex = 0;
            // Not added to the total: a key must be a string, which is a single value.
            quint64 keyExpanded = 0;
            if (!readReference(at + i * refSize, keyIndex))
                return fail(u"object reference out of range"_s);
            if (!readObject(keyIndex, depth + 1, key, keyExpanded))
                return false;
            if (!key.isString())
                return fail(u"a map key that is not a string"_s);
        }
        PlistValue item;
        quint64 itemExpanded = 0;
        if (!readObject(valueIndex, depth + 1, item, itemExpanded) || !addExpanded(expanded, itemExpanded))
            return false;
        if (isDictionary)
            entries.append(key.takeText(), std::move(item));
        else
            array.append(std::move(item));
    }
    // The first of repeated keys wins in this form.
    value = isDictionary ? PlistValue(std::move(entries).build(PlistDictionary::RepeatedKeys::KeepFirstValue))
                         : PlistValue(std::move(array));
    return true;
}

// Shared objects are built once, but callers walk the tree: containers shared over and over (40
// arrays of 1 KB can stand for 2^40 values) are refused once they stand for more values than the
// file has bytes. A file without shared containers never comes near, as every reference takes a byte.
bool BinaryParser::addExpanded(quint64 &expanded, quint64 count)
{
    // Testing the count first keeps the subtraction from wrapping. In a file of 100 bytes with 90
    // values so far, 10 more are accepted and 11 refused.
    if (count > m_size || expanded > m_size - count)
        return fail(u"shared objects expand past the size of the file"_s, Failure::Kind::LimitExceeded);
    expanded += count;
    return true;
}

bool BinaryParser::fail(const QString &text, Failure::Kind kind)
{
    m_failure = failure(kind, text);
    return false;
}

} // namespace

std::optional<Result<PlistValue>> readBinaryPropertyList(const QByteArray &bytes)
{
    BinaryParser parser(bytes);
    if (!parser.checkTrailer())
        return std::nullopt;
    return parser.parse();
}

} // namespace qm
