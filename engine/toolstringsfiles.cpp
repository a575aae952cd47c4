/*
 * Hands out unused paths in a private temporary folder and remembers them, so that removeAll() or
 * the destructor can delete what a tool left there.
 */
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
    // exists() follows a link, so one whose target is gone looks absent. The second test keeps
    // that name from being handed out.
    return info.exists() || info.isSymLink();
}

} // namespace

ToolStringsFiles::ToolStringsFiles()
    : m_folder(QDir::temp().filePath(u"quillmere-XXXXXX"_s))
{
}

ToolStringsFiles::~ToolStringsFiles()
{
    removeAll();
}

QString ToolStringsFiles::newPath(const QString &fileName)
{
    if (!m_folder.isValid())
        return {};
    const QString path = freeFilePath(m_folder.path(), fileName);
    if (!path.isEmpty())
        m_paths.append(path);
    return path;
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
    // The dot belongs to the extension: "a.b.xib" splits into "a.b" and ".xib", and the first
    // numbered name is "a.b-2.xib".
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
