#pragma once

#include "platform/result.h"
#include "formats/unarchiver.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <utility>

namespace qm {

class TypedStreamReader;

// A class a decoder accepts, with the version it understands.
struct ExpectedClass {
    QByteArrayView name;
    int version = 0;
};

// Reads the contents of one archived object in the order its encodeWithCoder: wrote them, as the
// platform unarchiver's decode calls do: every call takes the next group, which must hold exactly
// what is asked for. The object is either a tree read whole, or read in place from the stream of a
// SequentialUnarchiver as the calls come, nothing of it kept; a decoder in place must finish()
// before the one it came from decodes on.
class ArchiveDecoder {
public:
    // The object must be of one of `classes` (its own class, not a superclass) at that version.
    static Result<ArchiveDecoder> forObject(const ArchivedValue &value, std::initializer_list<ExpectedClass> classes);

    // A tree decoder's object.
    const ArchivedObject &object() const { return *m_object; }
    QByteArray className() const { return m_class->name; }

    // One group "@": an object or nil, read whole.
    Result<ArchivedValue> decodeObject();
    // One group "@" holding an object of one of `classes`, in place where this object is.
    Result<ArchiveDecoder> decodeObjectInPlace(std::initializer_list<ExpectedClass> classes);
    // One group "@" holding an NSNumber, as archivedBool() reads it.
    Result<bool> decodeBool();
    // One group of one integer type (c C B s S i I l L q Q).
    Result<qint64> decodeInteger();
    // One group "[Nc]" whose N is `count`. In place, the bytes refer to the unarchiver's data.
    Result<QByteArray> decodeBytes(qint64 count);
    // One group "@" holding a text: its UTF-8 bytes, checked as archivedUtf8String checks them; in
    // place, they refer to the data.
    Result<QByteArray> decodeUtf8String();
    // One group "@" holding an NSData or NSMutableData, in place: its bytes.
    Result<QByteArray> decodeDataInPlace();
    bool atEnd() const;
    // Fails when groups are left that no decode call took.
    Status finish() const;

private:
    friend class SequentialUnarchiver;
    explicit ArchiveDecoder(std::shared_ptr<const ArchivedObject> object)
        : m_object(std::move(object))
        , m_class(m_object->objectClass)
    {
    }
    ArchiveDecoder(TypedStreamReader *reader, std::shared_ptr<const ArchivedClass> objectClass, qsizetype number, int depth)
        : m_class(std::move(objectClass))
        , m_reader(reader)
        , m_number(number)
        , m_depth(depth)
    {
    }
    Result<const ArchivedValue *> nextSingleValue(QByteArrayView what);

    std::shared_ptr<const ArchivedObject> m_object;
    std::shared_ptr<const ArchivedClass> m_class;
    qsizetype m_next = 0;
    // In place: the stream, the object's number in its table, its nesting, the value just read.
    TypedStreamReader *m_reader = nullptr;
    qsizetype m_number = -1;
    int m_depth = 0;
    ArchivedValue m_value;
};

// Decodes an archive front to back the way it was written, for a reader that makes its own objects
// as it goes: the root object in place, and below it every object the reader opens in place, so that
// a long archive is never held as a tree. Bytes and texts read refer to the data, which must outlive
// the unarchiver and every value it gives.
class SequentialUnarchiver {
public:
    explicit SequentialUnarchiver(QByteArrayView data);
    ~SequentialUnarchiver();

    // The archive's one root object, of one of `classes`; after its decoder finishes, finish().
    Result<ArchiveDecoder> decodeRootObject(std::initializer_list<ExpectedClass> classes);
    // Fails when anything follows the root object.
    Status finish() const;

private:
    std::unique_ptr<TypedStreamReader> m_reader;
};

// The classes of a list and of a map, immutable and mutable, for a reader that opens them in place.
extern const std::initializer_list<ExpectedClass> kArchivedArrayClasses;
extern const std::initializer_list<ExpectedClass> kArchivedDictionaryClasses;

// The Foundation values of an archive, each accepting the immutable and the mutable class.
Result<QString> archivedString(const ArchivedValue &value);
// The same text as its UTF-8 bytes, checked; read in place, they refer to the data.
Result<QByteArray> archivedUtf8String(const ArchivedValue &value);
// An NSNumber of any integer type, or a float or double with an integral value.
Result<qint64> archivedInteger(const ArchivedValue &value);
// An NSNumber of type c or B; tolerantly any integer, non-zero being true.
Result<bool> archivedBool(const ArchivedValue &value);
Result<QByteArray> archivedData(const ArchivedValue &value);
Result<QList<ArchivedValue>> archivedArray(const ArchivedValue &value);
// Keys and values in stream order.
Result<QList<std::pair<ArchivedValue, ArchivedValue>>> archivedDictionary(const ArchivedValue &value);

// Any tree of Foundation values as QVariant: texts, numbers (bool, qint64, double), data, lists,
// maps with text keys; NSNull and nil are an invalid QVariant. Other classes are Unsupported.
Result<QVariant> archivedVariant(const ArchivedValue &value);

} // namespace qm
