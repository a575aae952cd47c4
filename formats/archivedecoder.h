#pragma once

#include "platform/result.h"
#include "formats/unarchiver.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace qm {

// A class a decoder accepts, with the version it understands.
struct ExpectedClass {
    QByteArrayView name;
    int version = 0;
};

// Reads the contents of one archived object in the order its encodeWithCoder: wrote them, as the
// platform unarchiver's decode calls do: every call takes the next group, which must hold exactly
// what is asked for.
class ArchiveDecoder {
public:
    // The object must be of one of `classes` (its own class, not a superclass) at that version.
    static Result<ArchiveDecoder> forObject(const ArchivedValue &value, std::initializer_list<ExpectedClass> classes);

    const ArchivedObject &object() const { return *m_object; }
    QByteArray className() const { return m_object->objectClass->name; }

    // One group "@": an object or nil.
    Result<ArchivedValue> decodeObject();
    // One group of one integer type (c C B s S i I l L q Q).
    Result<qint64> decodeInteger();
    // One group "[Nc]" whose N is `count`.
    Result<QByteArray> decodeBytes(qint64 count);
    bool atEnd() const { return m_next >= m_object->groups.size(); }
    // Fails when groups are left that no decode call took.
    Status finish() const;

private:
    explicit ArchiveDecoder(std::shared_ptr<const ArchivedObject> object)
        : m_object(std::move(object))
    {
    }
    Result<const ArchivedValue *> nextSingleValue(QByteArrayView what);

    std::shared_ptr<const ArchivedObject> m_object;
    qsizetype m_next = 0;
};

// The Foundation values of an archive, each accepting the immutable and the mutable class.
Result<QString> archivedString(const ArchivedValue &value);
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
