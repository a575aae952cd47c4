/*
 * Turns archived objects into plain values such as texts, numbers, bytes, lists and maps, checking
 * class, version and shape on the way. A decoder takes one group after another through
 * nextSingleValue(), from a finished tree or from a live stream, so the type checks that follow
 * are shared by both. Decoders in place hold the same TypedStreamReader and move its one position,
 * so a nested decoder has to finish before its parent goes on. The archived... functions work on
 * whole trees, and archivedVariant() chooses among them by class name, recursing into lists and
 * maps. Errors travel up as Result or Status, and callers return them at once.
 */
#include "formats/archivedecoder.h"

#include "formats/typedstreamreader.h"

#include <QStringDecoder>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace qm {

// The header's extern declarations give these two constants external linkage; a const at namespace
// scope would otherwise be local to this source file.
const std::initializer_list<ExpectedClass> kArchivedArrayClasses = {{"NSArray", 0}, {"NSMutableArray", 0}};
const std::initializer_list<ExpectedClass> kArchivedDictionaryClasses = {{"NSDictionary", 0}, {"NSMutableDictionary", 0}};

namespace {

// Texts are accepted at version 1, the other classes here at version 0. checkClass() compares for
// equality, so a newer version is refused as well as an older one.
const std::initializer_list<ExpectedClass> kStringClasses = {{"NSString", 1}, {"NSMutableString", 1}};
const std::initializer_list<ExpectedClass> kNumberClasses = {{"NSNumber", 0}};
const std::initializer_list<ExpectedClass> kDataClasses = {{"NSData", 0}, {"NSMutableData", 0}};

// 'B' is not among these, so decodeInteger() refuses a bare boolean group, while a number object
// of type B still goes through numberValue().
constexpr QByteArrayView kIntegerTypes = "cCBsSiIlLqQ";

Failure malformed(const QString &text) { return failure(Failure::Kind::Malformed, text); }

// The first entry with the same name decides: a different version is Unsupported, and only a name
// that matches no entry is Malformed. The list must not be empty, because the last message names
// its first class.
Status checkClass(const ArchivedClass &objectClass, std::initializer_list<ExpectedClass> classes)
{
    for (const ExpectedClass &expected : classes) {
        if (objectClass.name != expected.name)
            continue;
        if (objectClass.version != expected.version)
            return failure(Failure::Kind::Unsupported,
                           u"%1 of version %2 is not supported"_s.arg(QString::fromLatin1(objectClass.name)).arg(objectClass.version));
        return success();
    }
    return failure(Failure::Kind::Malformed,
                   u"an object of class %1 where %2 was expected"_s.arg(QString::fromLatin1(objectClass.name),
                                                                        QString::fromLatin1(classes.begin()->name)));
}

// Compares names and ignores the version, so an object of a known class at another version still
// reaches its own reader, where checkClass() reports the version.
bool isOneOf(const ArchivedObject &object, std::initializer_list<ExpectedClass> classes)
{
    for (const ExpectedClass &expected : classes) {
        if (object.objectClass->name == expected.name)
            return true;
    }
    return false;
}

// The value group of an NSNumber: a `*` group with the type code, then one value of that type, which
// lies in the object.
Result<const ArchivedValue *> numberValue(const ArchivedObject &object)
{
    // The pointer returned below points into the object, so it may be used only while that object
    // is alive.
    if (Status known = checkClass(*object.objectClass, kNumberClasses); !known)
        return known.failure();
    // For the integer 5 of type i the groups are "*" and "i", and the values are the text "i" and
    // 5.
    if (object.groups.size() != 2 || object.groups.at(0).types != "*" || object.values.size() != 2
        || object.values.at(0).kind != ArchivedValue::Kind::CString)
        return malformed(u"a number without its type"_s);
    const QByteArray &code = object.values.at(0).bytes;
    // The second group must repeat the stored type code exactly, and the code must be a single
    // character, so a compound type is refused.
    if (object.groups.at(1).types != code || code.size() != 1)
        return malformed(u"a number whose value does not have its type"_s);
    return &object.values.at(1);
}

Result<const ArchivedValue *> numberValue(const ArchivedValue &value)
{
    if (value.kind != ArchivedValue::Kind::Object)
        return malformed(u"an object was expected"_s);
    return numberValue(*value.object);
}

// Takes the whole Result so that a failed lookup passes straight through. Any non-zero integer is
// true; a float or double is refused, even 1.0.
Result<bool> numberBool(const Result<const ArchivedValue *> &number)
{
    if (!number)
        return number.failure();
    if ((*number)->kind != ArchivedValue::Kind::Integer)
        return malformed(u"a number that is not a boolean"_s);
    return (*number)->integer != 0;
}

// NSData's contents: the length, then the bytes.
Result<QByteArray> dataContents(ArchiveDecoder &decoder)
{
    Result<qint64> count = decoder.decodeInteger();
    if (!count)
        return count.failure();
    if (*count < 0)
        return malformed(u"data of a negative length"_s);
    // Stays empty when the count is 0 and no group follows.
    QByteArray bytes;
    // With a count of 0 and a group present, decodeBytes(0) still takes that group and requires it
    // to be empty; skipping it would make finish() fail.
    if (*count > 0 || !decoder.atEnd()) { // empty data may come without its byte group
        Result<QByteArray> read = decoder.decodeBytes(*count);
        if (!read)
            return read.failure();
        bytes = std::move(read).value();
    }
    // Needed for more than the check of leftovers: in place, finish() also closes the object in
    // the shared reader, so that the parent can go on.
    if (Status done = decoder.finish(); !done)
        return done.failure();
    return bytes;
}

Result<QVariant> numberVariant(const ArchivedValue &value)
{
    Result<const ArchivedValue *> found = numberValue(value);
    if (!found)
        return found.failure();
    const ArchivedValue *number = *found;
    if (number->kind == ArchivedValue::Kind::Real)
        return QVariant(number->real);
    // Type c serves for both booleans and small integers, so the value decides: c with 0 or 1
    // becomes a bool, c with 5 stays an integer, and i with 1 stays an integer too. This has to
    // come before the general integer case, which would catch them all.
    if (number->type == 'B' || (number->type == 'c' && (number->integer == 0 || number->integer == 1)))
        return QVariant(number->integer != 0);
    if (number->kind == ArchivedValue::Kind::Integer)
        return QVariant(qlonglong(number->integer));
    return failure(Failure::Kind::Unsupported, u"a number of an unknown type"_s);
}

} // namespace

// The decoder shares ownership of the object, so it stays usable after `value` is gone. A nil is
// refused here, since its kind is not Object.
Result<ArchiveDecoder> ArchiveDecoder::forObject(const ArchivedValue &value, std::initializer_list<ExpectedClass> classes)
{
    if (value.kind != ArchivedValue::Kind::Object)
        return malformed(u"an object was expected"_s);
    if (Status known = checkClass(*value.object->objectClass, classes); !known)
        return known.failure();
    return ArchiveDecoder(value.object);
}

// Takes the next group and requires it to hold exactly one value; a group of two integers fails
// even where an integer is wanted. In place, the result points to m_value, which the next call
// overwrites, so callers copy what they need at once. From a tree it points into the object.
// `what` serves only the error message.
Result<const ArchivedValue *> ArchiveDecoder::nextSingleValue(QByteArrayView what)
{
    if (atEnd())
        return malformed(u"%1 was expected but %2 ends"_s.arg(QString::fromLatin1(what), QString::fromLatin1(className())));
    const ArchivedValue *value = nullptr;
    qsizetype count = 0;
    if (m_reader) {
        if (!m_reader->readLoneValue(m_depth + 1, m_value, count))
            return m_reader->failure();
        value = &m_value;
    } else {
        // The group is used up even if a check after this fails, so a failed call cannot be
        // repeated with another decode method.
        const ArchivedGroup &group = m_object->groups.at(m_next++);
        count = group.count;
        value = &m_object->values.at(group.first);
    }
    if (count != 1)
        return malformed(u"%1 was expected in %2"_s.arg(QString::fromLatin1(what), QString::fromLatin1(className())));
    return value;
}

Result<ArchivedValue> ArchiveDecoder::decodeObject()
{
    Result<const ArchivedValue *> value = nextSingleValue("an object");
    if (!value)
        return value.failure();
    // Tests the type code and not the kind, so that a nil, which is also written as "@", is let
    // through to the caller.
    if ((*value)->type != '@')
        return malformed(u"an object was expected in %1"_s.arg(QString::fromLatin1(className())));
    return **value;
}

Result<bool> ArchiveDecoder::decodeBool()
{
    // Tries to use an object the reader already holds, without copying a value. When there is
    // none, the code below reads the group in the ordinary way, which relies on the attempt having
    // left the stream where it was. At the end of the object the attempt is skipped, and
    // nextSingleValue() makes the error.
    if (m_reader && !atEnd()) {
        if (const ArchivedObject *held = m_reader->readHeldObject())
            return numberBool(numberValue(*held));
    }
    Result<const ArchivedValue *> value = nextSingleValue("an object");
    if (!value)
        return value.failure();
    if ((*value)->type != '@')
        return malformed(u"an object was expected in %1"_s.arg(QString::fromLatin1(className())));
    return archivedBool(**value);
}

Result<ArchiveDecoder> ArchiveDecoder::decodeObjectInPlace(std::initializer_list<ExpectedClass> classes)
{
    // A tree decoder has no stream to read from, so the child is taken as a value and wrapped in a
    // tree decoder of its own.
    if (!m_reader) {
        Result<ArchivedValue> value = decodeObject();
        return value ? forObject(*value, classes) : Result<ArchiveDecoder>(value.failure());
    }
    if (atEnd())
        return malformed(u"an object was expected but %1 ends"_s.arg(QString::fromLatin1(className())));
    qsizetype number = 0;
    std::shared_ptr<const ArchivedClass> objectClass;
    // The class becomes known only by opening the object, so the class check has to follow this
    // call.
    if (!m_reader->beginObjectInPlace(m_depth + 1, number, objectClass))
        return m_reader->failure();
    if (Status known = checkClass(*objectClass, classes); !known)
        return known.failure();
    // The child gets the same reader and a nesting one deeper. Its number is kept so that finish()
    // can name the object it closes.
    return ArchiveDecoder(m_reader, std::move(objectClass), number, m_depth + 1);
}

Result<qint64> ArchiveDecoder::decodeInteger()
{
    Result<const ArchivedValue *> value = nextSingleValue("an integer");
    if (!value)
        return value.failure();
    // An integer wrapped in a number object has type '@' and is refused here; archivedInteger()
    // reads that form.
    if (!kIntegerTypes.contains((*value)->type))
        return malformed(u"an integer was expected in %1"_s.arg(QString::fromLatin1(className())));
    return (*value)->integer;
}

Result<QByteArray> ArchiveDecoder::decodeBytes(qint64 count)
{
    Result<const ArchivedValue *> value = nextSingleValue("bytes");
    if (!value)
        return value.failure();
    // The length must match exactly: asked for 16 bytes, a group of 15 or 17 fails.
    if ((*value)->type != '[' || (*value)->bytes.size() != count)
        return malformed(u"%1 bytes were expected in %2"_s.arg(count).arg(QString::fromLatin1(className())));
    return (*value)->bytes;
}

bool ArchiveDecoder::atEnd() const
{
    // The reader is asked without naming an object, so in place the answer depends on where the
    // shared stream stands. Asking a parent while its child is still open does not tell about the
    // parent.
    return m_reader ? m_reader->atEndOfObject() : m_next >= m_object->groups.size();
}

Status ArchiveDecoder::finish() const
{
    if (m_reader) {
        // Closes the object only if nothing of it is left. Either way of failing is reported
        // through the reader's own failure(). Though const, this moves the shared reader on, so
        // call it once for each decoder in place.
        if (m_reader->atEndOfObject() ? m_reader->endObjectInPlace(m_number)
                                      : m_reader->malformed(u"%1 holds more than was expected"_s.arg(QString::fromLatin1(className()))))
            return success();
        return m_reader->failure();
    }
    if (!atEnd())
        return malformed(u"%1 holds more than was expected"_s.arg(QString::fromLatin1(className())));
    return success();
}

SequentialUnarchiver::SequentialUnarchiver(QByteArrayView data)
    : m_reader(std::make_unique<TypedStreamReader>(data, true))
{
}

// Defined here, where TypedStreamReader is a complete type; the header only declares it, and
// unique_ptr could not delete it there.
SequentialUnarchiver::~SequentialUnarchiver() = default;

// Reads the header first, so it can be called only once for an unarchiver. The decoder returned
// holds a plain pointer to the reader, so the unarchiver must outlive it and every decoder opened
// from it.
Result<ArchiveDecoder> SequentialUnarchiver::decodeRootObject(std::initializer_list<ExpectedClass> classes)
{
    bool bigEndian = false;
    if (!m_reader->readHeader(bigEndian))
        return m_reader->failure();
    if (m_reader->atEnd())
        return malformed(u"the archive holds no object"_s);
    qsizetype number = 0;
    std::shared_ptr<const ArchivedClass> objectClass;
    if (!m_reader->beginObjectInPlace(0, number, objectClass))
        return m_reader->failure();
    if (Status known = checkClass(*objectClass, classes); !known)
        return known.failure();
    // The root has nesting 0, so objects read directly from it are at 1.
    return ArchiveDecoder(m_reader.get(), std::move(objectClass), number, 0);
}

// Looks only at the position in the stream, so the root's decoder must have finished before.
Status SequentialUnarchiver::finish() const
{
    if (!m_reader->atEnd())
        return malformed(u"the archive holds more than its root object"_s);
    return success();
}

namespace {

// An NSString's one group of bytes.
Result<QByteArray> stringBytes(const ArchivedValue &value)
{
    Result<ArchiveDecoder> decoder = ArchiveDecoder::forObject(value, kStringClasses);
    if (!decoder)
        return decoder.failure();
    // The groups are inspected directly, without decode calls, because no decode method takes a
    // "+" group.
    const ArchivedObject &object = decoder->object();
    if (object.groups.size() != 1 || object.groups.front().types != "+" || object.values.size() != 1)
        return malformed(u"a text without its bytes"_s);
    return object.values.front().bytes;
}

Result<QString> utf8Text(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end an error; otherwise the decoder would keep it
    // and wait for more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy object, and the work happens on conversion to QString. With auto
    // here, hasError() would be asked before anything was decoded.
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return malformed(u"a text that is not UTF-8"_s);
    return text;
}

// The bytes of a text as UTF-8 that reads as the text: a byte order mark in front is left out.
Result<QByteArray> checkedUtf8(const QByteArray &bytes)
{
    // The decoder drops a leading mark, so going to QString and back removes it: EF BB BF 41
    // becomes 41. This makes a new array, while a text without the mark is returned as it came and
    // can go on referring to the archive's data.
    if (bytes.startsWith("\xef\xbb\xbf")) {
        Result<QString> text = utf8Text(bytes);
        return text ? Result<QByteArray>(text->toUtf8()) : Result<QByteArray>(text.failure());
    }
    if (!QByteArrayView(bytes).isValidUtf8())
        return malformed(u"a text that is not UTF-8"_s);
    return bytes;
}

} // namespace

Result<QString> archivedString(const ArchivedValue &value)
{
    Result<QByteArray> bytes = stringBytes(value);
    return bytes ? utf8Text(*bytes) : Result<QString>(bytes.failure());
}

Result<QByteArray> archivedUtf8String(const ArchivedValue &value)
{
    Result<QByteArray> bytes = stringBytes(value);
    return bytes ? checkedUtf8(*bytes) : bytes;
}

Result<QByteArray> ArchiveDecoder::decodeUtf8String()
{
    // Reads a text straight from the stream without building an object for it. The class and UTF-8
    // checks are the same as on the general path below, so which path was taken does not affect
    // what is accepted.
    if (m_reader && !atEnd()) {
        std::shared_ptr<const ArchivedClass> objectClass;
        QByteArray bytes;
        if (m_reader->readPlainTextObject(objectClass, bytes)) {
            if (Status known = checkClass(*objectClass, kStringClasses); !known)
                return known.failure();
            return checkedUtf8(bytes);
        }
    }
    Result<ArchivedValue> value = decodeObject();
    return value ? archivedUtf8String(*value) : Result<QByteArray>(value.failure());
}

Result<qint64> archivedInteger(const ArchivedValue &value)
{
    Result<const ArchivedValue *> found = numberValue(value);
    if (!found)
        return found.failure();
    const ArchivedValue *number = *found;
    if (number->kind == ArchivedValue::Kind::Integer)
        return number->integer;
    // 2^63 itself is out of range; below it every integral double converts exactly.
    constexpr double kLimit = 9223372036854775808.0;
    // 3.0 gives 3, while 3.5 fails the trunc test. NaN fails it too, being unequal to itself, and
    // the infinities fail the range test. The lower limit is included because -2^63 fits in a
    // qint64.
    if (number->kind == ArchivedValue::Kind::Real && std::trunc(number->real) == number->real
        && number->real >= -kLimit && number->real < kLimit)
        return qint64(number->real);
    return malformed(u"a number that is not an integer"_s);
}

Result<bool> archivedBool(const ArchivedValue &value)
{
    return numberBool(numberValue(value));
}

Result<QByteArray> archivedData(const ArchivedValue &value)
{
    Result<ArchiveDecoder> decoder = ArchiveDecoder::forObject(value, kDataClasses);
    return decoder ? dataContents(*decoder) : Result<QByteArray>(decoder.failure());
}

Result<QByteArray> ArchiveDecoder::decodeDataInPlace()
{
    Result<ArchiveDecoder> decoder = decodeObjectInPlace(kDataClasses);
    return decoder ? dataContents(*decoder) : Result<QByteArray>(decoder.failure());
}

Result<QList<ArchivedValue>> archivedArray(const ArchivedValue &value)
{
    Result<ArchiveDecoder> decoder = ArchiveDecoder::forObject(value, kArchivedArrayClasses);
    if (!decoder)
        return decoder.failure();
    Result<qint64> count = decoder->decodeInteger();
    if (!count)
        return count.failure();
    // The first group is the count and each element has one group, so 3 elements make 4 groups.
    // Checking before reserve() keeps a wrong count from asking for a huge list, and leaves
    // nothing for finish() to find.
    if (*count < 0 || *count != decoder->object().groups.size() - 1)
        return malformed(u"a list whose count does not match its elements"_s);
    QList<ArchivedValue> elements;
    elements.reserve(*count);
    for (qint64 i = 0; i < *count; ++i) {
        Result<ArchivedValue> element = decoder->decodeObject();
        if (!element)
            return element.failure();
        elements.append(std::move(element).value());
    }
    return elements;
}

Result<QList<std::pair<ArchivedValue, ArchivedValue>>> archivedDictionary(const ArchivedValue &value)
{
    Result<ArchiveDecoder> decoder = ArchiveDecoder::forObject(value, kArchivedDictionaryClasses);
    if (!decoder)
        return decoder.failure();
    Result<qint64> count = decoder->decodeInteger();
    if (!count)
        return count.failure();
    // Each entry takes two groups after the count, key then value, so 2 entries make 5 groups.
    if (*count < 0 || *count * 2 != decoder->object().groups.size() - 1)
        return malformed(u"a map whose count does not match its entries"_s);
    QList<std::pair<ArchivedValue, ArchivedValue>> entries;
    entries.reserve(*count);
    for (qint64 i = 0; i < *count; ++i) {
        Result<ArchivedValue> key = decoder->decodeObject();
        if (!key)
            return key.failure();
        Result<ArchivedValue> entryValue = decoder->decodeObject();
        if (!entryValue)
            return entryValue.failure();
        entries.append({std::move(key).value(), std::move(entryValue).value()});
    }
    return entries;
}

// Recurses once for each level of lists and maps, and a failure anywhere inside fails the whole
// value.
Result<QVariant> archivedVariant(const ArchivedValue &value)
{
    if (value.kind == ArchivedValue::Kind::Nil)
        return QVariant();
    if (value.kind != ArchivedValue::Kind::Object)
        return malformed(u"an object was expected"_s);
    const ArchivedObject &object = *value.object;
    if (isOneOf(object, kStringClasses)) {
        Result<QString> text = archivedString(value);
        return text ? Result<QVariant>(QVariant(*text)) : Result<QVariant>(text.failure());
    }
    if (isOneOf(object, kNumberClasses))
        return numberVariant(value);
    if (isOneOf(object, kDataClasses)) {
        Result<QByteArray> bytes = archivedData(value);
        return bytes ? Result<QVariant>(QVariant(*bytes)) : Result<QVariant>(bytes.failure());
    }
    if (isOneOf(object, kArchivedArrayClasses)) {
        Result<QList<ArchivedValue>> elements = archivedArray(value);
        if (!elements)
            return elements.failure();
        QVariantList list;
        list.reserve(elements->size());
        for (const ArchivedValue &element : std::as_const(*elements)) {
            Result<QVariant> converted = archivedVariant(element);
            if (!converted)
                return converted.failure();
            list.append(std::move(converted).value());
        }
        return QVariant(list);
    }
    if (isOneOf(object, kArchivedDictionaryClasses)) {
        Result<QList<std::pair<ArchivedValue, ArchivedValue>>> entries = archivedDictionary(value);
        if (!entries)
            return entries.failure();
        QVariantMap map;
        for (const auto &[key, entryValue] : std::as_const(*entries)) {
            // Whatever made the key unreadable is replaced by Unsupported; a failure in the value
            // is passed on unchanged.
            Result<QString> text = archivedString(key);
            if (!text)
                return failure(Failure::Kind::Unsupported, u"a map whose key is not a text"_s);
            Result<QVariant> converted = archivedVariant(entryValue);
            if (!converted)
                return converted.failure();
            // A repeated key keeps its last value, and the map is sorted by key. Use
            // archivedDictionary() where stream order or duplicates matter.
            map.insert(*text, std::move(converted).value());
        }
        return QVariant(map);
    }
    // An NSNull carries no contents, so one that has groups falls through to the Unsupported
    // failure.
    if (object.objectClass->name == "NSNull" && object.groups.isEmpty())
        return QVariant();
    return failure(Failure::Kind::Unsupported,
                   u"objects of class %1 are not supported here"_s.arg(QString::fromLatin1(object.objectClass->name)));
}

} // namespace qm
