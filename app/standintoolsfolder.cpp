/*
 * Probes for an executable ibtool beside the running program and otherwise returns a cleaned path
 * relative to the program's folder, without checking that it exists.
 */
#include "app/standintoolsfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace qm {

QString standInToolsFolder()
{
    const QDir programs(QCoreApplication::applicationDirPath());
    if (QFileInfo(programs.filePath(u"ibtool"_s)).isExecutable())
        return programs.path();
    return QDir::cleanPath(programs.filePath(QStringLiteral(QM_STANDIN_TOOLS_FROM_PROGRAMS)));
}

} // namespace qm
