/*
 * Reads a whole typed stream into value trees and bounds their total size with shared objects
 * expanded. readStream takes the header first, then group after group until the data ends, and the
 * first failure ends the read. unarchiveObjectWithData accepts its result only when that is
 * exactly one object group.
 */
#include "formats/unarchiver.h"

#include "formats/typedstreamreader.h"

using namespace Qt::StringLiterals;

namespace qm {

bool ArchivedObject::isKindOfClass(QByteArrayView name) const
{
    for (const ArchivedClass *current = objectClass.get(); current; current = current->superclass.get()) {
        if (current->name == name)
            return true;
    }
    return false;
}

Result<ArchivedStream> Unarchiver::readStream(QByteArrayView data)
{
    TypedStreamReader reader(data, false);
    ArchivedStream stream;
    if (!reader.readHeader(stream.bigEndian))
        return reader.failure();
    qint64 weight = 0;
    while (!reader.atEnd()) {
        if (!reader.readGroup(stream.groups, stream.values, 0))
            return reader.failure();
        // Adds only the group just read. A shared object counts at each reference: one of weight
        // 50 named three times adds 150.
        for (qsizetype i = stream.groups.last().first; i < stream.values.size(); ++i)
            weight += TypedStreamReader::weightOf(stream.values.at(i));
        if (weight > reader.weightLimit()) {
            reader.exceeded(u"the archive refers to its objects too often"_s);
            return reader.failure();
        }
    }
    return stream;
}

Result<ArchivedValue> Unarchiver::unarchiveObjectWithData(QByteArrayView data)
{
    Result<ArchivedStream> stream = readStream(data);
    if (!stream)
        return stream.failure();
    if (stream->groups.isEmpty())
        return failure(Failure::Kind::Malformed, u"the archive holds no object"_s);
    if (stream->groups.size() > 1)
        return failure(Failure::Kind::Malformed, u"the archive holds more than its root object"_s);
    if (stream->groups.front().types != "@")
        return failure(Failure::Kind::Malformed, u"the archive's root is not an object"_s);
    // One group "@" is all that is left here, so the front value is the root.
    return stream->values.front();
}

} // namespace qm
