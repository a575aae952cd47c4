/*
 * Hands out numbered paths in a private temporary folder and remembers them, so that clearing up
 * deletes just the files that may stand there.
 */
#include "engine/toolstringsfiles.h"

#include "platform/files.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace qm {

ToolStringsFiles::ToolStringsFiles()
    : m_folder(temporaryFolderTemplate())
{
}

ToolStringsFiles::~ToolStringsFiles()
{
    removeAll();
}

QString ToolStringsFiles::newPath()
{
    if (!m_folder.isValid())
        return {};
    // The count goes on after removeAll(), so no path is handed out twice.
    m_paths.append(m_folder.filePath(QString::number(++m_made) + u".strings"_s));
    return m_paths.last();
}

void ToolStringsFiles::removeAll()
{
    for (const QString &path : std::as_const(m_paths))
        QFile::remove(path);
    m_paths.clear();
}

QString nameWithoutExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > 0 ? fileName.left(dot) : fileName;
}

} // namespace qm
