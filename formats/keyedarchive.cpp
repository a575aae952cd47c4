/*
 * Splits a keyed property list into its root dictionary and its object list, lets callers follow
 * references and edit objects by index, and joins the two again on output. fromData() checks the
 * outer shape once, and the look-ups build on that. A UID becomes an index only after it was
 * compared with the current list size, so an index handed out can go straight into object().
 */
#include "formats/keyedarchive.h"

#include "formats/propertylist.h"

using namespace Qt::StringLiterals;

namespace qm {

namespace {

const QString kObjects = u"$objects"_s;

const PlistValue &nullValue()
{
    // Static, so that object() can return a reference to it for an index out of range.
    static const PlistValue none;
    return none;
}

} // namespace

Result<KeyedArchive> KeyedArchive::fromData(const QByteArray &bytes)
{
    Result<PlistValue> value = readPropertyList(bytes);
    if (!value)
        return value.failure();
    if (!value->isDictionary() || value->dictionary().string(u"$archiver"_s) != u"NSKeyedArchiver")
        return failure(Failure::Kind::Unsupported, u"not a keyed archive"_s);
    const PlistValue *objects = value->dictionary().value(kObjects);
    const PlistValue *top = value->dictionary().value(u"$top"_s);
    if (!objects || !objects->isArray() || !top || !top->isDictionary())
        return failure(Failure::Kind::Malformed, u"a keyed archive without its objects"_s);
    KeyedArchive archive;
    archive.m_root = value->dictionary();
    archive.m_objects = objects->array();
    return archive;
}

const PlistValue &KeyedArchive::object(qsizetype index) const
{
    return index >= 0 && index < m_objects.size() ? m_objects.at(index) : nullValue();
}

std::optional<qsizetype> KeyedArchive::top(const QString &key) const
{
    // fromData() has made sure that "$top" is there and is a dictionary, so the pointer is used
    // without a check.
    const PlistValue *value = m_root.value(u"$top"_s)->dictionary().value(key);
    // Compared as quint64 before the cast: a huge UID turned into qsizetype first could come out
    // negative and pass.
    if (!value || value->type() != PlistValue::Type::Uid || value->toUid() >= quint64(m_objects.size()))
        return std::nullopt;
    return qsizetype(value->toUid());
}

std::optional<qsizetype> KeyedArchive::reference(qsizetype index, const QString &key) const
{
    const PlistValue *value = object(index).dictionary().value(key);
    if (!value || value->type() != PlistValue::Type::Uid || value->toUid() >= quint64(m_objects.size()))
        return std::nullopt;
    return qsizetype(value->toUid());
}

QString KeyedArchive::className(qsizetype index) const
{
    const std::optional<qsizetype> classObject = reference(index, u"$class"_s);
    return classObject ? object(*classObject).dictionary().string(u"$classname"_s) : QString();
}

std::optional<QList<qsizetype>> KeyedArchive::elements(qsizetype index) const
{
    const PlistValue *list = object(index).dictionary().value(u"NS.objects"_s);
    if (!list || !list->isArray())
        return std::nullopt;
    QList<qsizetype> references;
    references.reserve(list->array().size());
    // One bad element drops the whole list, so the result is never a shortened one whose positions
    // no longer fit.
    for (const PlistValue &element : list->array()) {
        if (element.type() != PlistValue::Type::Uid || element.toUid() >= quint64(m_objects.size()))
            return std::nullopt;
        references.append(qsizetype(element.toUid()));
    }
    return references;
}

std::optional<QString> KeyedArchive::text(qsizetype index) const
{
    const PlistValue &value = object(index);
    if (value.isString())
        return index == 0 ? std::nullopt : std::optional<QString>(value.text()); // 0 is "$null"
    const PlistValue *string = value.dictionary().value(u"NS.string"_s);
    if (string && string->isString())
        return string->text();
    return std::nullopt;
}

void KeyedArchive::replace(qsizetype index, const PlistValue &value)
{
    if (index >= 0 && index < m_objects.size())
        m_objects[index] = value;
}

// Earlier indices keep their objects, but a reference obtained from object() may not survive the
// growth of the list.
qsizetype KeyedArchive::append(const PlistValue &value)
{
    m_objects.append(value);
    return m_objects.size() - 1;
}

PlistValue KeyedArchive::propertyList() const
{
    // The copied root still carries the list as it was read, so the current one is put in its
    // place.
    PlistDictionary root = m_root;
    root.insert(kObjects, m_objects);
    return root;
}

} // namespace qm
