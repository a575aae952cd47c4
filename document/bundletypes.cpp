/*
 * Reads the list from a property list built into the program, keeping its text items in order and
 * dropping items of other types.
 */
#include "document/bundletypes.h"

#include "formats/propertylist.h"

using namespace Qt::StringLiterals;

namespace qm {

QStringList bundleTypesResource()
{
    QStringList types;
    if (const std::optional<PlistArray> list = arrayWithContentsOfFile(u":/BundleTypes.plist"_s)) {
        for (const PlistValue &type : *list) {
            if (type.isString())
                types.append(type.toString());
        }
    }
    return types;
}

} // namespace qm
