/*
 * Loads a property list of pairs together with its text encoding. It touches no LocFile, which
 * lets readAside run it on another thread.
 */
#include "engine/inputmap.h"

#include "formats/propertylist.h"
#include "formats/textfile.h"
#include "platform/files.h"

using namespace Qt::StringLiterals;

namespace qm {

InputMap readInputMap(const QString &path)
{
    InputMap input;
    if (path.isEmpty())
        return input;
    const Result<QByteArray> bytes = readFile(path);
    if (!bytes) {
        // A missing file is no error and leaves both fields empty; other read failures are kept
        // for the caller to record.
        if (bytes.failure().kind != Failure::Kind::NotFound)
            input.unreadable = bytes.failure();
        return input;
    }
    Result<PlistValue> value = readPropertyList(*bytes);
    if (!value || !value->isDictionary()) {
        Failure reason = value ? failure(Failure::Kind::Malformed, u"not a strings file: it holds no pairs"_s) : value.failure();
        // The parser saw only bytes, so the path is added here.
        reason.path = path;
        input.unreadable = std::move(reason);
        return input;
    }
    input.encoding = textEncodingOfData(*bytes);
    input.value = value->dictionary();
    return input;
}

} // namespace qm
