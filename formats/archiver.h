#pragma once

#include "formats/typedstreamtags.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QStringView>

#include <array>
#include <utility>

namespace qm {

// A class as a sequential archive records it: its name, its class version and its superclass
// (none for the root class). Classes are told apart by name.
struct ArchivingClass {
    const char *name;
    int version;
    const ArchivingClass *superclass;
};

// The classes whose archived form the platform defines, with the versions its archiver records.
namespace archiving {
inline constexpr ArchivingClass NSObject{"NSObject", 0, nullptr};
inline constexpr ArchivingClass NSString{"NSString", 1, &NSObject};
inline constexpr ArchivingClass NSMutableString{"NSMutableString", 1, &NSString};
inline constexpr ArchivingClass NSValue{"NSValue", 0, &NSObject};
inline constexpr ArchivingClass NSNumber{"NSNumber", 0, &NSValue};
inline constexpr ArchivingClass NSData{"NSData", 0, &NSObject};
inline constexpr ArchivingClass NSMutableData{"NSMutableData", 0, &NSData};
inline constexpr ArchivingClass NSArray{"NSArray", 0, &NSObject};
inline constexpr ArchivingClass NSMutableArray{"NSMutableArray", 0, &NSArray};
inline constexpr ArchivingClass NSDictionary{"NSDictionary", 0, &NSObject};
inline constexpr ArchivingClass NSMutableDictionary{"NSMutableDictionary", 0, &NSDictionary};
} // namespace archiving

// Writes the typed stream of the platform's sequential archiver (NSArchiver), little-endian, byte
// for byte as the platform writes the same objects: shared strings and classes written once and
// referenced after, integers in their shortest form, YES and NO as two shared objects.
// Every encode call writes one group, as one encodeObject:/encodeValueOfObjCType:at: call does.
class Archiver {
public:
    Archiver();

    // The archive of one root object, as archivedDataWithRootObject: makes it; `root` encodes it
    // with one of the encode calls below.
    template<typename Encode>
    static QByteArray archivedDataWithRootObject(Encode &&root)
    {
        Archiver archiver;
        std::forward<Encode>(root)(archiver);
        return archiver.archiverData();
    }

    QByteArray archiverData() const { return m_bytes; }

    // An object of `objectClass` whose contents (the groups its encodeWithCoder: writes) `contents`
    // writes with further encode calls on this archiver.
    template<typename Contents>
    void encodeObject(const ArchivingClass &objectClass, Contents &&contents)
    {
        beginObject(objectClass);
        std::forward<Contents>(contents)();
        m_bytes.append(char(typedstream::EndOfObject));
    }
    void encodeNil();
    void encodeString(QStringView text, const ArchivingClass &stringClass = archiving::NSString);
    // The same for a text already in UTF-8.
    void encodeUtf8String(QByteArrayView utf8, const ArchivingClass &stringClass = archiving::NSString);
    // An NSNumber of type "i", or "q" when the value needs more than 32 bits.
    void encodeNumber(qint64 value);
    void encodeBool(bool value);
    void encodeData(QByteArrayView bytes, const ArchivingClass &dataClass = archiving::NSMutableData);

    // One group "i": the element count of a list or the entry count of a map.
    void encodeCount(qsizetype count);

private:
    void beginObject(const ArchivingClass &objectClass);
    void writeInteger(qint64 value);
    void writeSharedString(QByteArrayView text);
    void writeClass(const ArchivingClass &objectClass);
    void writeCString(QByteArrayView text);
    int nextObjectNumber() { return m_objectCount++; }

    QByteArray m_bytes;
    QHash<QByteArray, int> m_sharedStrings;
    std::array<int, 256> m_letterStrings; // the one-letter shared strings (type strings), looked up often
    QHash<QByteArray, int> m_classes;     // by name, the object-table number
    QHash<QByteArray, int> m_cStrings;    // by text, the object-table number
    int m_objectCount = 0;
    int m_yes = -1; // the object-table numbers of the shared YES and NO, once written
    int m_no = -1;
};

} // namespace qm
