#include "engine/inputmap.h"

#include "engine/locfile.h"
#include "formats/propertylist.h"
#include "formats/textfile.h"
#include "platform/files.h"

using namespace Qt::StringLiterals;

namespace qm {

std::optional<PlistDictionary> inputMapAtPath(LocFile &file, const QString &path, TextEncoding *encoding)
{
    if (path.isEmpty())
        return std::nullopt;
    const Result<QByteArray> bytes = readFile(path);
    if (!bytes) {
        if (bytes.failure().kind != Failure::Kind::NotFound)
            file.addUnreadableInput(bytes.failure());
        return std::nullopt;
    }
    Result<PlistValue> value = readPropertyList(*bytes);
    if (!value || !value->isDictionary()) {
        Failure reason = value ? failure(Failure::Kind::Malformed, u"not a strings file: it holds no pairs"_s) : value.failure();
        reason.path = path;
        file.addUnreadableInput(reason);
        return std::nullopt;
    }
    if (encoding)
        *encoding = textEncodingOfData(*bytes);
    return value->dictionary();
}

} // namespace qm
