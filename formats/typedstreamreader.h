#pragma once

#include "formats/unarchiver.h"
#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <memory>
#include <vector>

namespace qm {

struct TypeItem;

// The reader under Unarchiver and the in-place ArchiveDecoder: the typed stream's header, groups,
// values, shared strings, classes and its object table. It reads values whole, as trees, and, for a
// caller that decodes the stream as it goes, opens objects in place: their groups are then read one
// by one and nothing of them is kept.
//
// While objects are read in place (streaming), the table keeps only the smallest objects read whole
// (the shared YES and NO); a reference to a larger one, or to one read in place, reads it again from
// where it stands, with every number it takes the same as the first time, within a budget of the
// data's size.
class TypedStreamReader {
public:
    // streaming: bytes values refer to the data instead of copying it, and objects read whole are not
    // held by the table. The data must outlive the reader and every value it gives.
    TypedStreamReader(QByteArrayView data, bool streaming);
    ~TypedStreamReader();
    TypedStreamReader(const TypedStreamReader &) = delete;
    TypedStreamReader &operator=(const TypedStreamReader &) = delete;

    const Failure &failure() const { return m_failure; }
    bool readHeader(bool &bigEndian);
    bool atEnd() const { return m_pos >= m_data.size(); }
    // The weight of the values read whole, for the top level's bound.
    qint64 weightLimit() const { return m_weightLimit; }
    static qint64 weightOf(const ArchivedValue &value) { return value.object ? value.object->weight : value.bytes.size(); }

    // One group and its values, objects in it read whole.
    bool readGroup(QList<ArchivedGroup> &groups, QList<ArchivedValue> &values, int depth);
    // One group, for a decode call that takes one value: `count` is how many it holds, `value` the
    // value when it is one.
    bool readLoneValue(int depth, ArchivedValue &value, qsizetype &count);
    // One group "@" holding a new object of a class the caller then checks: its contents are read by
    // the caller, group by group, up to endObjectInPlace. `number` is its place in the object table.
    bool beginObjectInPlace(int depth, qsizetype &number, std::shared_ptr<const ArchivedClass> &objectClass);
    // The common form of a text where it is decoded in place: a group "@" holding a new object of a
    // class read before, whose one group "+" holds the bytes. False, having read nothing, for any
    // other form, which the caller then reads whole.
    bool readPlainTextObject(std::shared_ptr<const ArchivedClass> &objectClass, QByteArray &bytes);
    // The common form of a small shared value where it is decoded in place (the YES and NO of each
    // entry): a group "@" holding a one-byte reference to an object the table holds. None, having
    // read nothing, for any other form, which the caller then reads whole.
    const ArchivedObject *readHeldObject();
    bool atEndOfObject() const;
    bool endObjectInPlace(qsizetype number);
    bool malformed(const QString &text);
    bool exceeded(const QString &text);

private:
    struct TableEntry;

    Failure fail(Failure::Kind kind, const QString &text);
    bool truncated();
    bool takeByte(quint8 &byte);
    template<typename T>
    bool takeNumber(T &value);
    bool integerFromHead(quint8 head, qint64 &value, bool unsignedType);
    bool readInteger(qint64 &value, bool unsignedType);
    bool referenceFromHead(quint8 head, qsizetype tableSize, qsizetype &number);
    bool readLength(qint64 &length);
    QByteArray bytesAt(qsizetype length);
    bool readSharedString(qsizetype &number);
    bool readName(QByteArray &name);
    bool readValue(const TypeItem &type, QList<ArchivedValue> &values, int depth);
    bool readSingleValue(const TypeItem &type, ArchivedValue &value, int depth);
    bool readReal(bool single, ArchivedValue &value);
    bool tableEntry(quint8 head, quint8 kind, const TableEntry *&entry);
    bool readCString(ArchivedValue &value);
    bool readClassValue(ArchivedValue &value);
    bool readClassChain(std::shared_ptr<const ArchivedClass> &chain);
    bool readObject(ArchivedValue &value, int depth);
    bool readObjectContents(qsizetype number, ArchivedValue &value, int depth);
    bool readAgain(qsizetype number, ArchivedValue &value, int depth);
    // The shared string a reference stands for, or none for anything else.
    const QByteArray *referencedString(quint8 head) const;
    bool beginObjectAgain(quint8 head, qsizetype &number, std::shared_ptr<const ArchivedClass> &objectClass);
    // The table number a new item takes: appended, or while reading again the one it took before.
    qsizetype newTableNumber(quint8 kind);

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    bool m_bigEndian = false;
    const bool m_streaming;
    const qint64 m_weightLimit;
    QList<QByteArray> m_strings;
    std::vector<std::shared_ptr<const QList<TypeItem>>> m_types; // parsed on first use, by shared-string number
    std::vector<TableEntry> m_table;
    std::vector<std::shared_ptr<const ArchivedObject>> m_objects; // the objects the table holds
    std::vector<std::shared_ptr<ArchivedClass>> m_classes;
    QList<QByteArray> m_cStrings;
    QList<ArchivedGroup> m_loneGroups; // kept between decode calls for their capacity
    QList<ArchivedValue> m_loneValues;
    // Reading an object again: the numbers its new items took the first time, and the objects
    // being read again (a reference to one of them inside itself is to an enclosing object).
    qsizetype m_againTable = -1;
    qsizetype m_againString = -1;
    std::vector<qsizetype> m_readingAgain;
    struct ReadingAgain {
        qsizetype number;
        qsizetype resume; // where the reference ends
        qsizetype table;  // the numbering before it
        qsizetype string;
        qsizetype start;
    };
    std::vector<ReadingAgain> m_inPlaceAgain; // objects read again in place, innermost last
    qint64 m_againBudget;
    Failure m_failure;
};

} // namespace qm
