/*
 * Stores values under declared types: declareTypes must come first, since it wipes every value and
 * setPropertyListForType refuses any type outside the current list. A file drag is built and read
 * back through those same calls, as an array of strings under the file-name type.
 */
#include "document/pasteboard.h"

namespace qm {

void Pasteboard::declareTypes(const QStringList &types)
{
    m_types.clear();
    for (const QString &type : types) {
        // A repeated type keeps its first position: a, b, a is stored as a, b.
        if (!m_types.contains(type))
            m_types.append(type);
    }
    m_values = {};
}

bool Pasteboard::setPropertyListForType(const PlistValue &value, const QString &type)
{
    if (!m_types.contains(type))
        return false;
    m_values.insert(type, value);
    return true;
}

std::optional<PlistValue> Pasteboard::propertyListForType(const QString &type) const
{
    // An undeclared type and a declared one that has no value yet both give nullopt.
    if (const PlistValue *value = m_values.value(type))
        return *value;
    return std::nullopt;
}

Pasteboard Pasteboard::withFilenames(const QStringList &paths)
{
    Pasteboard pasteboard;
    pasteboard.declareTypes({filenamesType()});
    PlistArray list;
    for (const QString &path : paths)
        list.append(PlistValue(path));
    pasteboard.setPropertyListForType(PlistValue(std::move(list)), filenamesType());
    return pasteboard;
}

QStringList Pasteboard::filenames() const
{
    const std::optional<PlistValue> value = propertyListForType(filenamesType());
    if (!value || !value->isArray())
        return {};
    QStringList paths;
    for (const PlistValue &path : value->array()) {
        if (!path.isString())
            return {};
        paths.append(path.toString());
    }
    return paths;
}

} // namespace qm
