#pragma once

#include "formats/plistvalue.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

namespace qm {

// The data of one drag: the types it declares, each with a property-list value.
class Pasteboard {
public:
    // A drag from the file manager: a list of absolute paths.
    static QString filenamesType() { return QStringLiteral("NSFilenamesPboardType"); }

    // Replaces every type and value with these types, none of them holding a value yet.
    void declareTypes(const QStringList &types);
    // False when the type was not declared.
    bool setPropertyListForType(const PlistValue &value, const QString &type);
    const QStringList &types() const { return m_types; }
    std::optional<PlistValue> propertyListForType(const QString &type) const;

    // A file drag holding these paths.
    static Pasteboard withFilenames(const QStringList &paths);
    // The paths of the file-name type; empty when it is absent or holds anything but texts.
    QStringList filenames() const;

private:
    QStringList m_types;
    PlistDictionary m_values;
};

// What a drop target learns of a drag: its pasteboard and the object it started from (none when it
// came from another program).
struct DraggingInfo {
    const Pasteboard *draggingPasteboard = nullptr;
    QPointer<const QObject> draggingSource;
};

} // namespace qm
