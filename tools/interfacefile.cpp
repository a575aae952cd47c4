#include "tools/interfacefile.h"

#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

const QString designableName = u"designable.nib"_s;

bool isCompiledNib(const QByteArray &bytes)
{
    return bytes.startsWith("bplist") || bytes.startsWith("NIBArchive") || bytes.startsWith("\x04\x0bstreamtyped");
}

Status copyFolderWithDesignable(const QString &sourceFolder, const QString &folder, const QByteArray &xibBytes)
{
    const QDir source(sourceFolder);
    for (const QString &name : source.entryList(QDir::Files | QDir::Hidden)) {
        Result<QByteArray> bytes = name == designableName ? Result<QByteArray>(xibBytes) : readFile(source.filePath(name));
        if (!bytes)
            return bytes.failure();
        if (Status written = writeFileAtomically(QDir(folder).filePath(name), *bytes); !written)
            return written;
    }
    return success();
}

} // namespace

Result<XibDocument> readInterfaceFile(const QString &path)
{
    const QFileInfo info(path);
    QString file = path;
    if (info.isDir()) {
        file = QDir(path).filePath(designableName);
        if (!QFileInfo(file).isFile())
            return failure(Failure::Kind::Unsupported,
                           u"a compiled nib (no designable.nib inside) cannot be read here"_s, path);
    }
    Result<QByteArray> bytes = readFile(file);
    if (!bytes)
        return bytes.failure();
    if (isCompiledNib(*bytes))
        return failure(Failure::Kind::Unsupported, u"a compiled nib cannot be read here; only xib files can"_s, path);
    Result<XibDocument> document = readXib(*bytes);
    if (!document) {
        Failure f = document.failure();
        f.path = file;
        return f;
    }
    return document;
}

Status writeInterfaceFile(const QString &sourcePath, const QString &targetPath, const QByteArray &xibBytes)
{
    if (!QFileInfo(sourcePath).isDir())
        return writeFileAtomically(targetPath, xibBytes);

    const QFileInfo target(targetPath);
    QTemporaryDir staging(target.absolutePath() + u"/."_s + target.fileName() + u"-XXXXXX"_s);
    if (!staging.isValid())
        return failure(Failure::Kind::Unwritable, staging.errorString(), targetPath);
    if (Status copied = copyFolderWithDesignable(sourcePath, staging.path(), xibBytes); !copied)
        return copied;
    // A temporary folder is private; the interface file is not.
    QFile::setPermissions(staging.path(), QFile::permissions(sourcePath) | QFile::WriteOwner);
    if (target.isDir() && !target.isSymLink())
        QDir(targetPath).removeRecursively();
    else if (target.exists() || target.isSymLink())
        QFile::remove(targetPath);
    if (!QDir().rename(staging.path(), targetPath))
        return failure(Failure::Kind::Unwritable, u"could not move the new folder into place"_s, targetPath);
    staging.setAutoRemove(false);
    return success();
}

} // namespace qm
