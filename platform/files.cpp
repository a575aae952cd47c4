#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

const QString temporaryPrefix = u".qmtmp-"_s;

// Takes the error number as a value, because clean-up calls made before the message is built may
// change errno.
Failure writeFailure(const QString &step, int error, const QString &path)
{
    return failure(Failure::Kind::Unwritable, step + u": "_s + qt_error_string(error), path);
}

// A short hidden name, so that no reader takes it for a source and a long target name does not grow
// past the system's limit.
QString temporaryName(const QString &folder, const QString &extension)
{
    return QDir(folder).filePath(temporaryNamePrefix() + QString::number(QRandomGenerator::global()->generate64(), 36)
                                 + (extension.isEmpty() ? QString() : u'.' + extension));
}

// The process a temporary name of ours was made by; none for any other name.
std::optional<pid_t> makerOfTemporaryName(const QString &name)
{
    if (!name.startsWith(temporaryPrefix))
        return std::nullopt;
    const qsizetype end = name.indexOf(u'-', temporaryPrefix.size());
    bool isNumber = false;
    const qint64 pid = end < 0 ? 0 : QStringView(name).sliced(temporaryPrefix.size(), end - temporaryPrefix.size()).toLongLong(&isNumber);
    if (!isNumber || pid <= 0 || pid != qint64(pid_t(pid)))
        return std::nullopt;
    return pid_t(pid);
}

// Whether no process of that number runs here. One that runs under another user still counts as running;
// one that has ended and waits for its parent to collect it (a zombie) has ended.
bool hasEnded(pid_t pid)
{
    if (::kill(pid, 0) != 0)
        return errno == ESRCH;
#ifdef Q_OS_LINUX
    // "pid (name) S ...": the state follows the name's closing parenthesis.
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.read(512);
        const qsizetype close = line.lastIndexOf(')');
        return close >= 0 && line.size() > close + 2 && line.at(close + 2) == 'Z';
    }
#endif
    return false;
}

// A name as the user would type it: bytes that are not UTF-8 as \xNN.
QString shownName(const QByteArray &name)
{
    QString shown;
    for (const char byte : name) {
        if (uchar(byte) < 0x80)
            shown += QLatin1Char(byte);
        else
            shown += u"\\x"_s + QString::number(uchar(byte), 16).toUpper().rightJustified(2, u'0');
    }
    return shown;
}

// Calls `visit` with each raw name in the folder, straight from the system and unsorted: the system's
// temporary folder can hold thousands of entries, and its leftovers are looked for at every start.
// A folder that cannot be listed has no names.
template<typename Visit>
void forEachNameIn(const QString &folder, Visit visit)
{
    DIR *listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing)
        return;
    while (const dirent *entry = ::readdir(listing))
        visit(entry->d_name);
    ::closedir(listing);
}

// A new file beside the target under such a name. The mode is what open() makes of 0666.
int createSideFile(const QString &folder, QString &sidePath)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        sidePath = temporaryName(folder, QString());
        // O_EXCL makes the call fail when the name is taken, even by a link, so an existing file
        // is never opened. Only that case is worth another name; any other error goes back to the
        // caller at once.
        const int fd = ::open(QFile::encodeName(sidePath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // One call may write less than asked, so the loop moves on by what was really written.
        // Each request is capped at 1 GiB: 2.5 GiB needs at least three calls.
        const ssize_t written = ::write(fd, data, size_t(std::min<qsizetype>(left, 1 << 30)));
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes sets no error, so one is supplied for the caller's message.
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// The path with every link resolved, the missing parts kept as they are; empty for a loop of links.
QString resolvedPath(const QString &path, int links = 0)
{
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (info.exists())
        return info.canonicalFilePath();
    // exists() follows links, so a link that gets here leads to nothing that exists. Its target is
    // resolved in turn, and the limit of 40 ends a loop of links.
    if (info.isSymLink())
        return links < 40 ? resolvedPath(info.symLinkTarget(), links + 1) : QString();
    const QString parent = info.absolutePath();
    // The root is its own parent; the recursion stops here.
    if (parent == info.absoluteFilePath())
        return parent;
    // The nearest existing parent is resolved and the missing names are put back on. If /a links
    // to /b, the missing /a/x/y becomes /b/x/y.
    const QString resolvedParent = resolvedPath(parent, links);
    return resolvedParent.isEmpty() ? QString() : QDir(resolvedParent).filePath(info.fileName());
}

// The whole of an open file. The memory of a large one is made in one call before it is read: page
// by page on first touch, the thousands of faults cost a big project's reading a good part of its
// time. (Huge pages would cost fewer, but wait on the system to compact its memory when it is busy.)
QByteArray readAllOf(QFile &file)
{
#ifdef MADV_POPULATE_WRITE
    constexpr qint64 kLarge = 1024 * 1024;
    const qint64 size = file.size();
    if (size < kLarge || size > std::numeric_limits<qsizetype>::max() / 2)
        return file.readAll();
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    const quintptr pageSize = quintptr(::sysconf(_SC_PAGESIZE));
    const quintptr begin = (quintptr(bytes.data()) + pageSize - 1) & ~(pageSize - 1);
    const quintptr end = (quintptr(bytes.data()) + quintptr(size)) & ~(pageSize - 1);
    if (end > begin)
        (void)::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE); // older systems refuse it
    qsizetype read = 0;
    while (read < bytes.size()) {
        const qint64 got = file.read(bytes.data() + read, bytes.size() - read);
        if (got <= 0)
            break;
        read += qsizetype(got);
    }
    bytes.truncate(read);
    if (read == qsizetype(size) && !file.atEnd())
        bytes += file.readAll(); // it grew meanwhile
    return bytes;
#else
    return file.readAll();
#endif
}

} // namespace

bool resolvesInside(const QString &path, const QString &folder)
{
    const QString resolved = resolvedPath(path);
    const QString root = resolvedPath(folder);
    // A path that cannot be resolved counts as outside.
    if (resolved.isEmpty() || root.isEmpty())
        return false;
    // The folder itself counts as inside. The added slash keeps /data/src2 from passing as part of
    // /data/src; a root of "/" already ends in one.
    return resolved == root || resolved.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

bool isTemporaryFileName(const QString &name)
{
    return name.startsWith(temporaryPrefix);
}

QString temporaryNamePrefix()
{
    return temporaryPrefix + QString::number(::getpid()) + u'-';
}

QString temporaryFolderTemplate(const QString &folder)
{
    return QDir(folder.isEmpty() ? QDir::tempPath() : folder).filePath(temporaryNamePrefix() + u"XXXXXX"_s);
}

void removeLeftoversIn(const QString &folder)
{
    const QByteArray prefix = QFile::encodeName(temporaryPrefix);
    QStringList ended;
    forEachNameIn(folder, [&](const char *rawName) {
        if (std::strncmp(rawName, prefix.constData(), size_t(prefix.size())) != 0)
            return;
        const QString name = QFile::decodeName(rawName);
        if (const std::optional<pid_t> maker = makerOfTemporaryName(name); maker && hasEnded(*maker))
            ended.append(name);
    });
    for (const QString &name : std::as_const(ended))
        (void)removeItemAtPath(QDir(folder).filePath(name));
}

QStringList namesOutsideTheFileNameEncoding(const QString &folder)
{
    QStringList names;
    forEachNameIn(folder, [&](const char *rawName) {
        const QByteArray name(rawName);
        if (QFile::encodeName(QFile::decodeName(name)) != name)
            names.append(shownName(name));
    });
    names.sort();
    return names;
}

Status writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    // A link is written through, as an editor saves a linked file: the link stays and its target changes.
    QString target = QFileInfo(path).absoluteFilePath();
    // A link whose target is missing is not followed: the rename below then replaces the link
    // itself.
    if (const QFileInfo link(target); link.isSymLink() && link.exists())
        target = link.canonicalFilePath();
    const QByteArray encodedTarget = QFile::encodeName(target);
    struct stat existing {};
    const bool exists = ::stat(encodedTarget.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return failure(Failure::Kind::NotAFile, u"a folder is at the path"_s, path);

    QString sidePath;
    // The side file lies in the target's folder because rename() works only within one file
    // system.
    const int fd = createSideFile(QFileInfo(target).absolutePath(), sidePath);
    if (fd < 0)
        return writeFailure(u"could not be written"_s, errno, path);
    const QByteArray encodedSide = QFile::encodeName(sidePath);
    const auto abandon = [&](const QString &step) {
        // Saved first, as close() and unlink() may overwrite it.
        const int error = errno;
        ::close(fd);
        ::unlink(encodedSide.constData());
        return writeFailure(step, error, path);
    };
    // The new file takes over the permissions of the one it replaces: 0755 stays 0755. Without an
    // old file the mode from open() stands.
    if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0)
        return abandon(u"could not be written"_s);
    if (!writeAll(fd, bytes))
        return abandon(u"could not be written"_s);
    // The bytes reach the disk before the name points at them: a crash then leaves the old file or
    // the new one, never an empty one.
    if (::fsync(fd) != 0)
        return abandon(u"could not be written to the disk"_s);
    // After a failed close() the descriptor must not be closed again, so this path cleans up by
    // itself instead of calling abandon().
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(encodedSide.constData());
        return writeFailure(u"could not be written to the disk"_s, error, path);
    }
    if (::rename(encodedSide.constData(), encodedTarget.constData()) != 0) {
        const int error = errno;
        ::unlink(encodedSide.constData());
        return writeFailure(u"could not replace the file"_s, error, path);
    }
    // The rename itself reaches the disk with the folder; the file is already in place when this fails.
    if (const int folder = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
        folder >= 0) {
        (void)::fsync(folder);
        ::close(folder);
    }
    return success();
}

QString temporaryPathBeside(const QString &target)
{
    const QFileInfo info(target);
    for (;;) {
        const QString path = temporaryName(info.absolutePath(), info.suffix());
        // A link to a missing target does not count as existing, so links are asked for
        // separately. Nothing is created here, so the name is not reserved.
        if (const QFileInfo taken(path); !taken.exists() && !taken.isSymLink())
            return path;
    }
}

Status replaceItemAtPath(const QString &target, const QString &replacement)
{
    const QFileInfo old(target);
    const QFileInfo next(replacement);
    const QByteArray encodedTarget = QFile::encodeName(target);
    const QByteArray encodedReplacement = QFile::encodeName(replacement);
    const bool oldIsFolder = old.isDir() && !old.isSymLink();
    if (!old.exists() && !old.isSymLink()) {
        if (::rename(encodedReplacement.constData(), encodedTarget.constData()) != 0)
            return writeFailure(u"could not be put in place"_s, errno, target);
        return success();
    }
    // One rename replaces a file (or a link) with a file: there is no moment without either.
    if (!oldIsFolder && !next.isDir()) {
        if (::rename(encodedReplacement.constData(), encodedTarget.constData()) != 0)
            return writeFailure(u"could not be replaced"_s, errno, target);
        return success();
    }
    // A folder is involved (a nib may be one). Where the file system can, the two swap names in one
    // step and the old one goes after, so that no moment is without either.
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, encodedReplacement.constData(), AT_FDCWD, encodedTarget.constData(), RENAME_EXCHANGE) == 0) {
        (void)removeItemAtPath(replacement);
        return success();
    }
#endif
    // Elsewhere the old item steps aside, the new one takes its name, and only then does the old one go.
    // A failure puts it back.
    const QString aside = temporaryPathBeside(target);
    const QByteArray encodedAside = QFile::encodeName(aside);
    if (::rename(encodedTarget.constData(), encodedAside.constData()) != 0)
        return writeFailure(u"could not be replaced"_s, errno, target);
    if (::rename(encodedReplacement.constData(), encodedTarget.constData()) != 0) {
        const int error = errno;
        (void)::rename(encodedAside.constData(), encodedTarget.constData());
        return writeFailure(u"could not be replaced"_s, error, target);
    }
    (void)removeItemAtPath(aside);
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
    QByteArray bytes = readAllOf(file);
    if (file.error() != QFileDevice::NoError)
        return failure(Failure::Kind::Unreadable, file.errorString(), path);
    return bytes;
}

bool fileHoldsExactly(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || file.size() != bytes.size())
        return false;
    std::vector<char> block(size_t(1) << 16);
    for (qsizetype at = 0;;) {
        const qint64 read = file.read(block.data(), qint64(block.size()));
        if (read < 0 || read > bytes.size() - at)
            return false;
        if (read == 0)
            return at == bytes.size();
        if (std::memcmp(block.data(), bytes.constData() + at, size_t(read)) != 0)
            return false;
        at += read;
    }
}

bool fileExistsAtPath(const QString &path)
{
    // False for a link whose target is missing, as exists() follows it.
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool folderExistsAtPath(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

Status removeItemAtPath(const QString &path)
{
    const QFileInfo info(path);
    // Nothing at the path is already the wanted result. A dangling link is still something to
    // remove.
    if (!info.exists() && !info.isSymLink())
        return success();
    // A link to a folder is deleted as a link; going through it would empty the folder it points
    // to.
    const bool removed = info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
    if (!removed)
        return failure(Failure::Kind::Unwritable, QStringLiteral("could not remove"), path);
    return success();
}

Status copyItemAtPath(const QString &source, const QString &target)
{
    const QFileInfo info(source);
    // An existing target is never overwritten or merged into, neither at the top nor at any level
    // of the recursion.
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
    // Hidden entries are copied, links inside the folder are left out, which also keeps the
    // recursion from following a link back up the tree.
    for (const QFileInfo &entry : folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        // The first failure ends the copy, and what was copied until then stays at the target.
        if (Status copied = copyItemAtPath(entry.filePath(), QDir(target).filePath(entry.fileName())); !copied)
            return copied;
    }
    return success();
}

Status createFolderAtPath(const QString &path)
{
    if (folderExistsAtPath(path))
        return success();
    // mkpath() also creates missing parents, and fails when a file stands in the way.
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
    // Gives bare names, not paths, sorted by name. The System flag also lists links with missing
    // targets and special files.
    return folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace qm
