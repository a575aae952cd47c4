/*
 * Writes a project as an exchange file and finds and reads the XLIFF in one. Export chooses by the
 * path's suffix between a single XLIFF file and a catalog folder, which is built under a temporary
 * name and then swapped in. Import accepts either form, reduces a folder to the XLIFF inside it,
 * checks the size and then parses. Failures travel up as Status or Result values, and the first
 * one ends the work.
 */
#include "document/xclocfolder.h"

#include "document/mydocument.h"
#include "document/xliffexchange.h"
#include "engine/locfile.h"
#include "platform/files.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// Shared by the writer and, for the XLIFF, by xliffOfCatalog(), so that a catalog written here is
// found again on reading.
const QString kLocalizedContents = u"Localized Contents"_s;
const QString kSourceContents = u"Source Contents"_s;

Status writeXliffFile(const MyDocument &document, const QString &path, const QString &toolVersion)
{
    // The XLIFF is turned into bytes completely before the file is touched, so text that cannot be
    // expressed leaves an existing file as it was. That failure arises without knowledge of a
    // file, hence the path added below.
    const Result<QByteArray> bytes = xliffData(xliffForDocument(document, toolVersion));
    if (!bytes) {
        Failure problem = bytes.failure();
        problem.path = path;
        return problem;
    }
    return writeFileAtomically(path, *bytes);
}

// A source is a file, or a folder (a compiled nib): copied file by file.
Status copySource(const QString &from, const QString &to)
{
    const QFileInfo info(from);
    if (!info.isDir()) {
        const Result<QByteArray> bytes = readFile(from);
        if (!bytes)
            return bytes.failure();
        // The source's place in the bundle may be several folders deep, and nothing has created
        // those folders yet.
        if (const Status made = createFolderAtPath(QFileInfo(to).path()); !made)
            return made;
        return writeFileAtomically(to, *bytes);
    }
    // Yields files at any depth but no folders, so the recursive call always takes the single-file
    // branch above, and an empty folder leaves no trace in the copy. Hidden files are included.
    QDirIterator files(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        // What follows the source folder's path is appended to the target: from "/p/Main.nib", the
        // file "/p/Main.nib/a/b.nib" leaves "/a/b.nib", which goes to the target plus "/a/b.nib".
        if (const Status copied = copySource(file, to + file.sliced(from.size())); !copied)
            return copied;
    }
    return success();
}

QByteArray contentsJson(const MyDocument &document, const QString &toolVersion)
{
    const QJsonObject toolInfo{{u"toolBuildNumber"_s, toolVersion},
                               {u"toolID"_s, u"org.quillmere"_s},
                               {u"toolName"_s, MyDocument::productName()},
                               {u"toolVersion"_s, toolVersion}};
    const QJsonObject contents{{u"developmentRegion"_s, wordText(document.baseLanguageAbbreviation())},
                               {u"targetLocale"_s, wordText(document.targetLanguageAbbreviation())},
                               {u"toolInfo"_s, toolInfo},
                               {u"version"_s, u"1.0"_s}};
    return QJsonDocument(contents).toJson(QJsonDocument::Indented);
}

// Fills the folder step by step and returns at the first failure without tidying up; removing a
// half-written folder is left to writeXcloc().
Status writeCatalogInto(const MyDocument &document, const QString &folder, const QString &toolVersion)
{
    if (const Status made = createFolderAtPath(folder); !made)
        return made;
    if (const Status written = writeFileAtomically(folder + u"/contents.json"_s, contentsJson(document, toolVersion));
        !written)
        return written;
    const QString xliffFolder = folder + u'/' + kLocalizedContents;
    if (const Status made = createFolderAtPath(xliffFolder); !made)
        return made;
    const QString xliffPath = xliffFolder + u'/' + wordText(document.targetLanguageAbbreviation()) + u".xliff"_s;
    if (const Status written = writeXliffFile(document, xliffPath, toolVersion); !written)
        return written;
    for (const std::unique_ptr<LocFile> &file : document.files()) {
        // pathInsideBundle() also names the file in the XLIFF, so the source copy and the XLIFF's
        // original agree.
        const QString to = folder + u'/' + kSourceContents + u'/' + pathInsideBundle(file->path());
        if (const Status copied = copySource(file->path(), to); !copied)
            return copied;
    }
    return success();
}

Result<QString> xliffOfCatalog(const QString &folder)
{
    const QString xliffFolder = folder + u'/' + kLocalizedContents;
    // A missing folder gives an empty list and so ends in the same failure as a folder without an
    // XLIFF, reported with 0. Two or more are refused too, rather than picking one by chance.
    const QStringList names = QDir(xliffFolder).entryList({u"*.xliff"_s}, QDir::Files);
    if (names.size() != 1)
        return failure(Failure::Kind::Malformed,
                       u"a localization catalog holds one XLIFF file in \"Localized Contents\", this one %1"_s.arg(
                           QString::number(names.size())),
                       folder);
    return xliffFolder + u'/' + names.front();
}

} // namespace

Status writeXcloc(const MyDocument &document, const QString &folder, const QString &toolVersion)
{
    // Made whole under a temporary name of ours beside it, then put in place of the old catalog: a failure
    // or a kill on the way leaves the old one as it was, and what a killed run left is known as ours.
    const QString target = QFileInfo(folder).absoluteFilePath();
    // Beside the target, so that the final step replaces an item within the same parent folder.
    const QString staging = temporaryPathBeside(target);
    Status written = writeCatalogInto(document, staging, toolVersion);
    if (written)
        written = replaceItemAtPath(target, staging);
    // Covers a failed write as well as a failed replacement. The result of the removal is dropped
    // so that the caller learns the original problem.
    if (!written)
        (void)removeItemAtPath(staging);
    return written;
}

Status writeExchangeFile(const MyDocument &document, const QString &path, const QString &toolVersion)
{
    // suffix() is the part after the last dot, so "app.fr.xcloc" becomes a catalog, while .xliff,
    // .xlf or no suffix at all gives a plain XLIFF file.
    return QFileInfo(path).suffix() == u"xcloc" ? writeXcloc(document, path, toolVersion)
                                                : writeXliffFile(document, path, toolVersion);
}

Result<XliffDocument> readXliffAtPath(const QString &path)
{
    QString xliffPath = path;
    if (QFileInfo(path).isDir()) {
        const Result<QString> inside = xliffOfCatalog(path);
        if (!inside)
            return inside.failure();
        xliffPath = *inside;
    }
    const QFileInfo info(xliffPath);
    // A file of exactly the maximum size still passes. A path that is no regular file skips this
    // test and gets its error from readFile(). The shift by 20 turns bytes into units of 1,048,576
    // for the message.
    if (info.isFile() && info.size() > maximumXliffSize)
        return failure(Failure::Kind::LimitExceeded,
                       u"larger than the %1 MB an XLIFF file may have"_s.arg(QString::number(maximumXliffSize >> 20)),
                       xliffPath);
    const Result<QByteArray> bytes = readFile(xliffPath);
    if (!bytes)
        return bytes.failure();
    Result<XliffDocument> read = readXliff(*bytes);
    // The parser sees bytes alone, so the path is added here; for a catalog it is that of the
    // XLIFF inside.
    if (!read) {
        Failure problem = read.failure();
        problem.path = xliffPath;
        return problem;
    }
    return read;
}

} // namespace qm
