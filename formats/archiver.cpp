/*
 * Builds a typed stream by appending to m_bytes, so encode calls must come in the order their
 * groups are to stand. A group is a type string followed by its value; an object opens through
 * beginObject and closes with EndOfObject. Repeats become references to numbers handed out in
 * writing order: shared strings have their own count, while objects, classes and C strings draw on
 * m_objectCount. Numbering an entry earlier or later would make later references name the wrong
 * one.
 */
#include "formats/archiver.h"

#include <QtEndian>

#include <limits>

namespace qm {

using namespace typedstream;

namespace {

constexpr char kHeader[] = "\x04\x0bstreamtyped\x81\xe8\x03";

template<typename T>
void appendLittleEndian(QByteArray &bytes, T value)
{
    char buffer[sizeof(T)];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, sizeof(T));
}

} // namespace

Archiver::Archiver()
{
    // -1 marks a letter not yet written, since 0 is the number of the first shared string.
    m_letterStrings.fill(-1);
    m_bytes.append(kHeader, sizeof kHeader - 1);
}

void Archiver::encodeNil()
{
    writeSharedString("@");
    m_bytes.append(char(Nil));
}

void Archiver::encodeString(QStringView text, const ArchivingClass &stringClass)
{
    encodeUtf8String(text.toUtf8(), stringClass);
}

void Archiver::encodeUtf8String(QByteArrayView utf8, const ArchivingClass &stringClass)
{
    beginObject(stringClass);
    writeSharedString("+");
    writeInteger(utf8.size());
    m_bytes.append(utf8);
    m_bytes.append(char(EndOfObject));
}

void Archiver::encodeNumber(qint64 value)
{
    const bool fits32 = value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
    const QByteArrayView type = fits32 ? "i" : "q";
    beginObject(archiving::NSNumber);
    writeSharedString("*");
    writeCString(type);
    // This comes out as a reference, because writeCString has put the same text among the shared
    // strings, now or earlier.
    writeSharedString(type);
    writeInteger(value);
    m_bytes.append(char(EndOfObject));
}

void Archiver::encodeBool(bool value)
{
    int &shared = value ? m_yes : m_no;
    if (shared >= 0) {
        writeSharedString("@");
        writeInteger(shared - kReferenceBase);
        return;
    }
    // Taken before beginObject, which gives this number to the object and the next ones to its
    // classes. In a new archive YES is 0, NSNumber 1, NSValue 2, NSObject 3 and the C string "c"
    // 4.
    shared = m_objectCount;
    beginObject(archiving::NSNumber);
    writeSharedString("*");
    writeCString("c");
    writeSharedString("c");
    m_bytes.append(char(value ? 1 : 0)); // c values are one raw byte, never a tag
    m_bytes.append(char(EndOfObject));
}

void Archiver::encodeData(QByteArrayView bytes, const ArchivingClass &dataClass)
{
    beginObject(dataClass);
    encodeCount(bytes.size());
    // The length is part of the type: three bytes have type "[3c]", and only data of equal length
    // reuses that string.
    writeSharedString("[" + QByteArray::number(bytes.size()) + "c]");
    m_bytes.append(bytes.data(), bytes.size());
    m_bytes.append(char(EndOfObject));
}

void Archiver::encodeCount(qsizetype count)
{
    writeSharedString("i");
    writeInteger(count);
}

void Archiver::beginObject(const ArchivingClass &objectClass)
{
    writeSharedString("@");
    m_bytes.append(char(New));
    nextObjectNumber(); // an object is numbered before its class chain
    writeClass(objectClass);
}

void Archiver::writeInteger(qint64 value)
{
    // -128..-111 are the tags, so they take the two-byte form.
    if (value >= -110 && value <= 127) {
        m_bytes.append(char(value));
    } else if (value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max()) {
        // 200 comes here: the tag, then C8 00.
        m_bytes.append(char(Integer16));
        appendLittleEndian(m_bytes, qint16(value));
    } else if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()) {
        m_bytes.append(char(Integer32));
        appendLittleEndian(m_bytes, qint32(value));
    } else {
        m_bytes.append(char(Integer64));
        appendLittleEndian(m_bytes, value);
    }
}

void Archiver::writeSharedString(QByteArrayView text)
{
    int *letter = text.size() == 1 ? &m_letterStrings[quint8(text.front())] : nullptr;
    const int known = letter ? *letter : m_sharedStrings.value(QByteArray::fromRawData(text.data(), text.size()), -1);
    if (known >= 0) {
        writeInteger(known - kReferenceBase);
        return;
    }
    // The size before the insert is the next free number, so one-letter strings must go into the
    // hash too.
    const int number = int(m_sharedStrings.size());
    m_sharedStrings.insert(text.toByteArray(), number);
    if (letter)
        *letter = number;
    m_bytes.append(char(New));
    writeInteger(text.size());
    m_bytes.append(text.data(), text.size());
}

void Archiver::writeClass(const ArchivingClass &objectClass)
{
    // Stops at the first class already written, as its superclasses are then in the stream too:
    // NSMutableString after NSString writes its own name and version, then a reference, and no
    // Nil.
    for (const ArchivingClass *current = &objectClass; current; current = current->superclass) {
        const QByteArray name = QByteArray::fromRawData(current->name, qsizetype(qstrlen(current->name)));
        const auto known = m_classes.constFind(name);
        if (known != m_classes.cend()) {
            writeInteger(known.value() - kReferenceBase);
            return;
        }
        m_bytes.append(char(New));
        m_classes.insert(QByteArray(name.data(), name.size()), nextObjectNumber());
        writeSharedString(name);
        writeInteger(current->version);
    }
    m_bytes.append(char(Nil)); // the root class has no superclass
}

void Archiver::writeCString(QByteArrayView text)
{
    const auto known = m_cStrings.constFind(QByteArray::fromRawData(text.data(), text.size()));
    if (known != m_cStrings.cend()) {
        writeInteger(known.value() - kReferenceBase);
        return;
    }
    m_bytes.append(char(New));
    // The text may already be a shared string, yet as a C string it still takes an object number.
    m_cStrings.insert(text.toByteArray(), nextObjectNumber());
    writeSharedString(text);
}

} // namespace qm
