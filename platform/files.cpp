#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qm {

Status writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(Failure::Kind::Unwritable, file.errorString(), path);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return failure(Failure::Kind::Unwritable, file.errorString(), path);
    }
    if (!file.commit())
        return failure(Failure::Kind::Unwritable, file.errorString(), path);
    return success();
}

Result<QByteArray> readFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return failure(Failure::Kind::NotFound, QStringLiteral("no such file"), path);
    if (!info.isFile())
        return failure(Failure::Kind::NotAFile, QStringLiteral("not a regular file"), path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(Failure::Kind::Unreadable, file.errorString(), path);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure(Failure::Kind::Unreadable, file.errorString(), path);
    return bytes;
}

bool fileExistsAtPath(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool folderExistsAtPath(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

Status removeItemAtPath(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return success();
    const bool removed = info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
    if (!removed)
        return failure(Failure::Kind::Unwritable, QStringLiteral("could not remove"), path);
    return success();
}

Status copyItemAtPath(const QString &source, const QString &target)
{
    const QFileInfo info(source);
    if (fileExistsAtPath(target))
        return failure(Failure::Kind::Unwritable, QStringLiteral("something is in the way"), target);
    if (!info.isDir()) {
        Result<QByteArray> bytes = readFile(source);
        if (!bytes)
            return bytes.failure();
        return writeFileAtomically(target, *bytes);
    }
    if (Status created = createFolderAtPath(target); !created)
        return created;
    const QDir folder(source);
    for (const QFileInfo &entry : folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (Status copied = copyItemAtPath(entry.filePath(), QDir(target).filePath(entry.fileName())); !copied)
            return copied;
    }
    return success();
}

Status createFolderAtPath(const QString &path)
{
    if (folderExistsAtPath(path))
        return success();
    if (path.isEmpty() || !QDir().mkpath(path))
        return failure(Failure::Kind::Unwritable, QStringLiteral("could not create the folder"), path);
    return success();
}

Result<QStringList> contentsOfFolderAtPath(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return failure(Failure::Kind::NotFound, QStringLiteral("no such folder"), path);
    if (!info.isDir())
        return failure(Failure::Kind::NotAFile, QStringLiteral("not a folder"), path);
    const QDir folder(path);
    if (!folder.isReadable())
        return failure(Failure::Kind::Unreadable, QStringLiteral("the folder cannot be read"), path);
    return folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace qm
