#pragma once

#include "formats/plistvalue.h"
#include "platform/result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace qm {

// A keyed archive (NSKeyedArchiver's property list: "$archiver", "$objects", "$top"), the form of a
// compiled nib's keyedobjects.nib. Objects refer to each other by their index in "$objects" (a UID);
// every look-up checks the index, so a hostile archive gives none rather than a crash. The objects
// can be replaced one by one and the archive written again with everything else as it was.
class KeyedArchive {
public:
    // The archive of a property list's bytes; a failure when they are no keyed archive.
    static Result<KeyedArchive> fromData(const QByteArray &bytes);

    qsizetype size() const { return m_objects.size(); }
    const PlistValue &object(qsizetype index) const;
    // The object under "$top" for key, or none.
    std::optional<qsizetype> top(const QString &key) const;
    // A dictionary object's class name ("$classname" of the object its "$class" names), or empty.
    QString className(qsizetype index) const;
    // The index the object's key refers to, when it is a reference into the archive.
    std::optional<qsizetype> reference(qsizetype index, const QString &key) const;
    // The references of an NSArray or NSSet object ("NS.objects"), in order; none for anything else.
    std::optional<QList<qsizetype>> elements(qsizetype index) const;
    // A text object: a plain string, or a dictionary with "NS.string" (NSString, NSMutableString).
    std::optional<QString> text(qsizetype index) const;

    // Changes one object; appends a new one and gives its index.
    void replace(qsizetype index, const PlistValue &value);
    qsizetype append(const PlistValue &value);
    // The whole property list, with the objects as they are now.
    PlistValue propertyList() const;

private:
    PlistDictionary m_root; // "$objects" is taken from here and put back by propertyList()
    PlistArray m_objects;
};

} // namespace qm
