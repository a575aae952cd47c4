#include "engine/toolstringsfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

bool isTaken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

ToolStringsFiles::ToolStringsFiles(const QString &interfaceFilePath)
    : m_interfaceFolder(QFileInfo(interfaceFilePath).absolutePath())
{
    // access(2) also answers for a read-only mount or an immutable folder, where the mode bits do not.
    if (QFileInfo(m_interfaceFolder).isWritable()) {
        m_folder = m_interfaceFolder;
        return;
    }
    m_private = std::make_unique<QTemporaryDir>(QDir::temp().filePath(u"quillmere-XXXXXX"_s));
    m_folder = m_private->isValid() ? m_private->path() : QString();
}

ToolStringsFiles::~ToolStringsFiles()
{
    removeAll();
}

QString ToolStringsFiles::newPath(const QString &fileName)
{
    if (m_folder.isEmpty())
        return {};
    const QString path = freeFilePath(m_folder, fileName);
    if (!path.isEmpty())
        m_paths.append(path);
    return path;
}

QString ToolStringsFiles::argumentFor(const QString &path) const
{
    const QFileInfo info(path);
    return info.absolutePath() == m_interfaceFolder ? info.fileName() : info.absoluteFilePath();
}

void ToolStringsFiles::removeAll()
{
    for (const QString &path : std::as_const(m_paths))
        QFile::remove(path);
    m_paths.clear();
}

QString freeFilePath(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (!isTaken(dir.filePath(name)))
        return dir.filePath(name);
    const QString stem = nameWithoutExtension(name);
    const QString extension = name.mid(stem.size());
    for (int number = 2; number < 1000; ++number) {
        const QString path = dir.filePath(stem + u'-' + QString::number(number) + extension);
        if (!isTaken(path))
            return path;
    }
    return {};
}

QString nameWithoutExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > 0 ? fileName.left(dot) : fileName;
}

} // namespace qm
