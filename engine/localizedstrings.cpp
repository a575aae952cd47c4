#include "engine/localizedstrings.h"

#include "platform/propertylist.h"

using namespace Qt::StringLiterals;

namespace qm {

namespace {

const PlistDictionary &table()
{
    static const PlistDictionary strings =
        dictionaryWithContentsOfFile(u":/English.lproj/Localizable.strings"_s).value_or(PlistDictionary());
    return strings;
}

} // namespace

QString localizedString(const QString &key)
{
    const PlistValue *value = table().value(key);
    return value && value->isString() ? value->toString() : key;
}

QString plistHeader()
{
    return localizedString(u"plistHeader"_s);
}

} // namespace qm
