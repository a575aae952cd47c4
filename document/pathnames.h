#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace qm {

// The path operations of the document flows, on cleaned paths: a final "/" never counts.
inline QString lastPathComponent(const QString &path)
{
    return QFileInfo(QDir::cleanPath(path)).fileName();
}

inline QString deletingLastPathComponent(const QString &path)
{
    return QFileInfo(QDir::cleanPath(path)).path();
}

// The text after the last dot of the last component; empty without one.
inline QString pathExtension(const QString &path)
{
    return QFileInfo(QDir::cleanPath(path)).suffix();
}

inline QString appendingPathComponent(const QString &path, const QString &name)
{
    return QDir(path).filePath(name);
}

// Whether a name read from a folder may be used as one name inside another folder.
inline bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != u"." && !name.contains(u"..") && !name.contains(u'/') && !name.contains(u'\\')
           && !name.contains(QChar(0));
}

} // namespace qm
