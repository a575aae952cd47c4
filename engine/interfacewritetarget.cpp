/*
 * Picks the final and the temporary path of an export and swaps the finished file in. The tool
 * writes to toolPath() between inFolder() and commit(). Until commit() succeeds, the object owns
 * the temporary name and its destructor removes what is there.
 */
#include "engine/interfacewritetarget.h"

#include "platform/files.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace qm {

Result<InterfaceWriteTarget> InterfaceWriteTarget::inFolder(const QString &sourcePath, const QString &folder)
{
    const QString target = QDir(folder).absoluteFilePath(QFileInfo(sourcePath).fileName());
    const QString source = QFileInfo(sourcePath).absoluteFilePath();
    const QString canonicalSource = QFileInfo(source).canonicalFilePath();
    // Canonical paths catch a source reached through a symbolic link. They are empty for a file
    // that does not exist, so without the isEmpty() test two missing files would count as the same
    // one.
    if (target == source || (!canonicalSource.isEmpty() && QFileInfo(target).canonicalFilePath() == canonicalSource))
        return failure(Failure::Kind::Unwritable, u"the localized file would replace its source"_s, target);
    return InterfaceWriteTarget(target, temporaryPathBeside(target));
}

InterfaceWriteTarget::InterfaceWriteTarget(QString target, QString temporary)
    : m_target(std::move(target))
    , m_temporary(std::move(temporary))
{
}

// Emptying the other's temporary name leaves one owner, so the moved-from destructor deletes
// nothing.
InterfaceWriteTarget::InterfaceWriteTarget(InterfaceWriteTarget &&other) noexcept
    : m_target(std::move(other.m_target))
    , m_temporary(std::exchange(other.m_temporary, QString()))
{
}

InterfaceWriteTarget::~InterfaceWriteTarget()
{
    if (!m_temporary.isEmpty())
        (void)removeItemAtPath(m_temporary);
}

Status InterfaceWriteTarget::commit()
{
    if (const QFileInfo written(m_temporary); !written.exists())
        return failure(Failure::Kind::ProcessFailed, u"the interface tool wrote no localized file"_s, m_target);
    if (Status placed = replaceItemAtPath(m_target, m_temporary); !placed)
        return placed;
    m_temporary.clear();
    return success();
}

} // namespace qm
