#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <memory>

namespace qm {

// A class of a read archive: name, recorded version, superclass (none after the root class).
struct ArchivedClass {
    QByteArray name;
    int version = 0;
    std::shared_ptr<const ArchivedClass> superclass;
    int chainLength = 1; // this class and its superclasses
};

struct ArchivedObject;

// One value of a group, read for one letter of its type string. Structs and arrays are spread into
// their elements, except that `[Nc]`/`[NC]` is one Bytes value.
struct ArchivedValue {
    // EnclosingObject: a reference to an object whose contents are still being read (a cycle, as
    // views and their superviews make); it names the object's number, never the object itself.
    enum class Kind : quint8 {
        Nil,
        Integer,
        Real,
        Bytes,
        CString,
        Object,
        EnclosingObject,
        Class
    };
    Kind kind = Kind::Nil;
    char type = 0;      // the type letter: 'i', '@', '+', '*', '[' for a byte array, ...
    qint64 integer = 0; // also the object-table number of an EnclosingObject
    double real = 0;
    QByteArray bytes; // `+` bytes, `[Nc]` bytes, a C string's text
    std::shared_ptr<const ArchivedObject> object;
    std::shared_ptr<const ArchivedClass> objectClass; // a `#` value
};

// One group: a type string and the values read for it, values[first, first + count).
struct ArchivedGroup {
    QByteArray types;
    qsizetype first = 0;
    qsizetype count = 0;
};

// An object as its encodeWithCoder: wrote it. A back-reference to it is the same shared object.
struct ArchivedObject {
    std::shared_ptr<const ArchivedClass> objectClass;
    QList<ArchivedGroup> groups;
    QList<ArchivedValue> values;
    int height = 1;    // the longest path of objects below it, itself included
    qint64 weight = 1; // objects and payload bytes it stands for when every reference is expanded

    bool isKindOfClass(QByteArrayView name) const;
};

// The top-level groups of a stream and their values.
struct ArchivedStream {
    bool bigEndian = false;
    QList<ArchivedGroup> groups;
    QList<ArchivedValue> values;
};

// Reads the typed stream of the platform's sequential archiver (NSArchiver), either byte order.
// Nothing read from the data is trusted: counts, lengths and references are checked against it,
// nesting and class chains are bounded, and a reference names an object shared, never copied, with
// the total weight of the expanded tree bounded by the data's size, so that walking the result as
// a tree stays cheap.
class Unarchiver {
public:
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxClassChain = 16;
    static constexpr int kMaxTypeLength = 256;

    // Every top-level group up to the end of the data (colour lists and the like hold many).
    static Result<ArchivedStream> readStream(QByteArrayView data);
    // The root object of an archive made by archivedDataWithRootObject: exactly one `@` group,
    // nothing after it. The root may be nil.
    static Result<ArchivedValue> unarchiveObjectWithData(QByteArrayView data);
};

} // namespace qm
