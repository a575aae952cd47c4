/*
 * Builds expected property-list values from JSON fixtures, reports where two values differ, and
 * assembles binary property lists byte by byte. Fixtures pass through fromJson, which calls itself
 * for the members of arrays and maps. In the same recursive way difference walks two values side
 * by side and stops at the first mismatch. binaryPropertyList stands apart: it takes ready-made
 * object bytes and adds the header, offset table and trailer without judging the objects, so it
 * can build malformed files as well.
 */
#include "tests/formats/plisttestsupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;
using qm::PlistValue;

namespace plisttest {

namespace {

PlistValue fromJson(const QJsonValue &json)
{
    if (json.isString())
        return PlistValue(json.toString());
    if (json.isBool())
        return PlistValue(json.toBool());
    if (json.isArray()) {
        qm::PlistArray array;
        for (const QJsonValue &item : json.toArray())
            array.append(fromJson(item));
        return PlistValue(array);
    }
    // Whatever is no text, bool or array is taken as an object with one tagged member. A null or a
    // bare number gives an empty object here and ends up as an empty map.
    const QJsonObject object = json.toObject();
    if (object.contains(u"$int")) {
        // Kept as text because a JSON number cannot carry the full unsigned range:
        // 18446744073709551615 would lose its last digits. A minus sign picks the signed form.
        const QString text = object.value(u"$int").toString();
        return text.startsWith(u'-') ? PlistValue(text.toLongLong()) : PlistValue::fromUnsigned(text.toULongLong());
    }
    if (object.contains(u"$real"))
        return PlistValue(object.value(u"$real").toString().toDouble());
    if (object.contains(u"$data"))
        return PlistValue(QByteArray::fromBase64(object.value(u"$data").toString().toLatin1()));
    if (object.contains(u"$date"))
        return PlistValue::fromDateTime(QDateTime::fromString(object.value(u"$date").toString(), Qt::ISODate));
    if (object.contains(u"$uid"))
        return PlistValue::fromUid(quint64(object.value(u"$uid").toInteger()));
    qm::PlistDictionary dictionary;
    // Pairs in an array keep their order, whereas QJsonObject sorts its keys, and the order is
    // part of what is compared.
    for (const QJsonValue &pair : object.value(u"$dict").toArray())
        dictionary.insert(pair.toArray().at(0).toString(), fromJson(pair.toArray().at(1)));
    return PlistValue(dictionary);
}

} // namespace

PlistValue fixtureValue(const QString &path)
{
    QFile file(path);
    // An unreadable fixture becomes a text with its path, so it shows up as a mismatch and does
    // not pass for an empty map.
    if (!file.open(QIODevice::ReadOnly))
        return PlistValue(u"<missing fixture %1>"_s.arg(path));
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return fromJson(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
}

QString difference(const PlistValue &a, const PlistValue &b, const QString &where)
{
    if (a.type() != b.type())
        return where + u": types differ"_s;
    if (a.isArray()) {
        if (a.array().size() != b.array().size())
            return where + u": list sizes differ"_s;
        for (qsizetype i = 0; i < a.array().size(); ++i) {
            // The path grows on the way down, so a mismatch in the third item of the list under k
            // is reported at root.k[2].
            const QString inner = difference(a.array().at(i), b.array().at(i), where + u'[' + QString::number(i) + u']');
            if (!inner.isEmpty())
                return inner;
        }
        return {};
    }
    if (a.isDictionary()) {
        // Comparing the key lists covers both the set and the order. It also ensures that each key
        // looked up in b below exists there.
        if (a.dictionary().keys() != b.dictionary().keys())
            return where + u": keys or their order differ: "_s + a.dictionary().keys().join(u',') + u" / "_s
                   + b.dictionary().keys().join(u',');
        for (const auto &[key, value] : a.dictionary()) {
            const QString inner = difference(value, *b.dictionary().value(key), where + u'.' + key);
            if (!inner.isEmpty())
                return inner;
        }
        return {};
    }
    if (!(a == b))
        return where + u": values differ: \""_s + a.toString() + u"\" / \""_s + b.toString() + u'"';
    return {};
}

QByteArray binaryPropertyList(const QList<QByteArray> &objects, int refSize, int offsetSize, quint64 top)
{
    // Writes the low byte last and shifts the rest down: 300 in two bytes becomes 01 2C. Higher
    // bytes that do not fit are dropped, so offsetSize must suit the length of the file.
    auto bigEndian = [](quint64 value, int size) {
        QByteArray bytes(size, '\0');
        for (int i = size - 1; i >= 0; --i, value >>= 8)
            bytes[i] = char(value & 0xFF);
        return bytes;
    };
    QByteArray file = "bplist00";
    QList<quint64> offsets;
    for (const QByteArray &object : objects) {
        offsets.append(quint64(file.size()));
        file += object;
    }
    const quint64 tableOffset = quint64(file.size());
    for (const quint64 offset : offsets)
        file += bigEndian(offset, offsetSize);
    // The trailer has 32 bytes: six zeros, the two sizes, then the object count, top object and
    // table offset at eight bytes each. With a single one-byte object, that object lies at offset
    // 8 and the table at 9, and the file has 8 + 1 + 1 + 32 = 42 bytes.
    file += QByteArray(6, '\0') + char(offsetSize) + char(refSize) + bigEndian(quint64(objects.size()), 8)
            + bigEndian(top, 8) + bigEndian(tableOffset, 8);
    return file;
}

} // namespace plisttest
