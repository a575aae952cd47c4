/*
 * Reads the interface of a .xib file or a .nib folder into a document, and writes that document
 * back in the same form with new texts and geometry. The document must have been read from the
 * same source path that is given for writing, since a folder's other files are taken from there. A
 * folder is built up in a temporary place and moved to the target at the end, with its designable
 * and compiled sides given the same values and layout. A folder with only a compiled form takes a
 * separate route, where another language's folder supplies the names.
 */
#include "tools/interfacefile.h"

#include "platform/files.h"
#include "tools/compilednib.h"
#include "tools/xibwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

const QString designableName = u"designable.nib"_s;
const QString keyedObjectsName = u"keyedobjects.nib"_s;

// Looks at the leading bytes only, so that compiled data is refused as such before the XML parser
// sees it. In the last prefix the hex escape ends at the "s", which is not a hex digit; a letter
// from a to f there would become part of it.
bool isCompiledNib(const QByteArray &bytes)
{
    return bytes.startsWith("bplist") || bytes.startsWith("NIBArchive") || bytes.startsWith("\x04\x0bstreamtyped");
}

// The compiled nib beside a designable one is localized with it, when it is the keyed archive the
// designable file can be matched with; the newer binary form is copied as it is.
Result<QByteArray> localizedFile(const QString &path, const XibDocument &document, const QHash<qsizetype, QString> &values,
                                 const PreviousLayout &layout)
{
    Result<QByteArray> bytes = readFile(path);
    // A read failure, a file of another name and a compiled nib in another form all leave here as
    // they came. The failure test has to stand first, because the last test looks into the bytes.
    if (!bytes || QFileInfo(path).fileName() != keyedObjectsName || !bytes->startsWith("bplist"))
        return bytes;
    Result<QByteArray> compiled = localizedCompiledNib(document, values, layout, *bytes);
    if (!compiled) {
        // localizedCompiledNib() is given bytes and knows no path, so the path is added here for
        // the message.
        Failure f = compiled.failure();
        f.path = path;
        return f;
    }
    return compiled;
}

// Goes through the files directly inside the source folder, hidden ones included, and stops at the
// first failure. The folder is then left half filled, which is why the caller passes a temporary
// one.
Status copyFolderWithDesignable(const QString &sourceFolder, const QString &folder, const XibDocument &document,
                                const QHash<qsizetype, QString> &values, const PreviousLayout &layout)
{
    const QDir source(sourceFolder);
    for (const QString &name : source.entryList(QDir::Files | QDir::Hidden)) {
        // The designable file is made from the document in memory and not read again.
        Result<QByteArray> bytes = name == designableName
                                       ? Result<QByteArray>(xibWithValues(document, values, layout.replacedElements()))
                                       : localizedFile(source.filePath(name), document, values, layout);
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
        // From here `file` is what gets read, while `path` stays what the caller named; some
        // failures below report one and some the other.
        file = QDir(path).filePath(designableName);
        // Some projects keep an empty designable.nib beside the compiled one.
        if (!QFileInfo(file).isFile() || QFileInfo(file).size() == 0)
            return failure(Failure::Kind::Unsupported,
                           u"a compiled nib (no designable.nib inside) cannot be read without the interface file "
                           "it was made from"_s,
                           path);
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
    // An empty strings file would stand for a file with nothing to translate.
    if (document->texts.isEmpty() && document->textsWithoutObjectId > 0)
        return failure(Failure::Kind::Unsupported,
                       u"%1 localizable texts found, but none on an object with an object ID, so none can be "
                       "extracted"_s.arg(document->textsWithoutObjectId),
                       file);
    return document;
}

// A plain file is replaced in one atomic write. For a folder, the old target stays untouched until
// the new one is complete: a failure while copying returns before the removal, and the temporary
// folder deletes itself.
Status writeInterfaceFile(const QString &sourcePath, const QString &targetPath, const XibDocument &document,
                          const QHash<qsizetype, QString> &values, const PreviousLayout &layout)
{
    if (!QFileInfo(sourcePath).isDir())
        return writeFileAtomically(targetPath, xibWithValues(document, values, layout.replacedElements()));

    const QFileInfo target(targetPath);
    // Made in the target's parent folder, so that the final step can be a rename within one file
    // system.
    QTemporaryDir staging(temporaryFolderTemplate(target.absolutePath()));
    if (!staging.isValid())
        return failure(Failure::Kind::Unwritable, staging.errorString(), targetPath);
    if (Status copied = copyFolderWithDesignable(sourcePath, staging.path(), document, values, layout); !copied)
        return copied;
    // A temporary folder is private; the interface file is not.
    QFile::setPermissions(staging.path(), QFile::permissions(sourcePath) | QFile::WriteOwner);
    // isDir() follows links, so a link to a folder must be kept out of the recursive removal,
    // which would empty the folder it points to. The second branch removes the link itself;
    // exists() is false for a dangling link, hence the extra test.
    if (target.isDir() && !target.isSymLink())
        QDir(targetPath).removeRecursively();
    else if (target.exists() || target.isSymLink())
        QFile::remove(targetPath);
    if (!QDir().rename(staging.path(), targetPath))
        return failure(Failure::Kind::Unwritable, u"could not move the new folder into place"_s, targetPath);
    // The folder now lives at the target, so the destructor must no longer act on the old path.
    staging.setAutoRemove(false);
    return success();
}

// Uses the same test for a missing or empty designable.nib as readInterfaceFile(), so a folder
// accepted here is one that function refuses. Keep the two in step.
bool isCompiledOnlyNib(const QString &path)
{
    const QFileInfo designable(QDir(path).filePath(designableName));
    return QFileInfo(path).isDir() && (!designable.isFile() || designable.size() == 0)
           && QFileInfo(QDir(path).filePath(keyedObjectsName)).isFile();
}

Result<CompiledOnlyTexts> readCompiledOnlyTexts(const QString &path, const QString &namingPath)
{
    Result<QByteArray> compiled = readFile(QDir(path).filePath(keyedObjectsName));
    if (!compiled)
        return compiled.failure();
    Result<XibDocument> naming = readInterfaceFile(namingPath);
    if (!naming)
        return naming.failure();
    Result<QByteArray> namingCompiled = readFile(QDir(namingPath).filePath(keyedObjectsName));
    if (!namingCompiled)
        return namingCompiled.failure();
    Result<CompiledOnlyTexts> texts = compiledOnlyTexts(*compiled, *naming, *namingCompiled);
    if (!texts) {
        Failure f = texts.failure();
        f.path = path;
        return f;
    }
    return texts;
}

QString uncompiledWarning(const QString &sourcePath)
{
    const QString compiled = QDir(sourcePath).filePath(keyedObjectsName);
    if (!QFileInfo(sourcePath).isDir() || !QFileInfo(compiled).isFile())
        return QString();
    QFile file(compiled);
    // The same prefix decides in localizedFile() whether the archive is localized or copied, so
    // the two tests must change together. A file shorter than six bytes compares unequal and gets
    // the warning.
    if (file.open(QIODevice::ReadOnly) && file.read(6) == "bplist")
        return QString();
    return u"warning: %1 is not a keyed archive and cannot be localized here: the application keeps showing its "
           "texts in the base language"_s.arg(compiled);
}

QString leftOutWarning(const XibDocument &document)
{
    // With 5 usable texts and 3 without an ID the warning names 3; with 0 and 3
    // readInterfaceFile() has already refused the file.
    if (document.textsWithoutObjectId == 0)
        return QString();
    return u"warning: %1 localizable texts sit on objects without an object ID and are left out"_s.arg(
        document.textsWithoutObjectId);
}

} // namespace qm
