#include "dictionary/dictionarybackups.h"

#include "dictionary/dictionaryfile.h"

#include "platform/files.h"
#include "formats/propertylist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// No colons: the platform's file viewer shows them as slashes.
const QString dateFormat = u"yyyy-MM-dd"_s;
const QString timeFormat = u"HH-mm-ss.zzz"_s;

} // namespace

DictionaryBackups::DictionaryBackups(const QString &dictionaryPath)
    : m_path(dictionaryPath)
{
    const QFileInfo file(dictionaryPath);
    m_baseName = file.completeBaseName();
    m_extension = file.suffix();
}

QString DictionaryBackups::folderPath() const
{
    return QFileInfo(m_path).dir().filePath(u"Backups"_s);
}

QString DictionaryBackups::backupName(const QDateTime &time) const
{
    const QDateTime utc = time.toUTC();
    return m_baseName + u' ' + utc.date().toString(dateFormat) + u'T' + utc.time().toString(timeFormat) + u'Z'
           + (m_extension.isEmpty() ? QString() : u'.' + m_extension);
}

std::optional<QDateTime> DictionaryBackups::timeOfBackupName(const QString &name) const
{
    const QString prefix = m_baseName + u' ';
    const QString suffix = m_extension.isEmpty() ? QString() : u'.' + m_extension;
    // "yyyy-MM-ddTHH-mm-ss.zzzZ"
    constexpr qsizetype stampLength = 24;
    if (name.size() != prefix.size() + stampLength + suffix.size() || !name.startsWith(prefix) || !name.endsWith(suffix))
        return std::nullopt;
    const QStringView stamp = QStringView(name).mid(prefix.size(), stampLength);
    if (stamp.at(10) != u'T' || stamp.back() != u'Z')
        return std::nullopt;
    const QDate date = QDate::fromString(stamp.left(10).toString(), dateFormat);
    const QTime time = QTime::fromString(stamp.mid(11, 12).toString(), timeFormat);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    QDateTime found(date, time, Qt::UTC);
    // Only the program's own spelling counts, so that no other file of the folder is taken for a copy.
    if (backupName(found) != name)
        return std::nullopt;
    return found;
}

QStringList DictionaryBackups::backupNames() const
{
    const Result<QStringList> names = contentsOfFolderAtPath(folderPath());
    if (!names)
        return {};
    QStringList found;
    for (const QString &name : *names) {
        if (timeOfBackupName(name) && QFileInfo(QDir(folderPath()).filePath(name)).isFile())
            found.append(name);
    }
    // The stamps have a fixed width: the order of names is the order of times.
    return found;
}

QList<DictionaryBackup> DictionaryBackups::backups() const
{
    const QStringList names = backupNames();
    const QDir folder(folderPath());
    QList<DictionaryBackup> list;
    list.reserve(names.size());
    for (auto name = names.crbegin(); name != names.crend(); ++name) {
        DictionaryBackup backup;
        backup.path = folder.filePath(*name);
        backup.time = *timeOfBackupName(*name);
        if (const std::optional<PlistDictionary> pairs = dictionaryWithContentsOfFile(backup.path))
            backup.pairCount = pairs->size();
        list.append(backup);
    }
    return list;
}

Result<QString> DictionaryBackups::backUpBefore() const
{
    struct stat file {};
    const QByteArray encodedPath = QFile::encodeName(m_path);
    if (::stat(encodedPath.constData(), &file) != 0 && errno == ENOENT)
        return QString();
    const QDir folder(folderPath());
    if (Status made = createFolderAtPath(folder.path()); !made)
        return made.failure();
    const QStringList names = backupNames();
    QDateTime time = QDateTime::currentDateTimeUtc();
    // A clock set back, or two writes in one millisecond, must not put the new copy before the others.
    if (!names.isEmpty()) {
        const QDateTime newest = *timeOfBackupName(names.last());
        if (time <= newest)
            time = newest.addMSecs(1);
    }
    const QString path = folder.filePath(backupName(time));
    // The file is only ever replaced by a rename, never written in place: a second name for it keeps
    // its bytes as they are now without copying them. Where the file system has no such names, a copy;
    // what cannot be read then is never replaced.
    const bool linked = S_ISREG(file.st_mode)
                        && ::linkat(AT_FDCWD, encodedPath.constData(), AT_FDCWD, QFile::encodeName(path).constData(),
                                    AT_SYMLINK_FOLLOW)
                               == 0;
    if (!linked) {
        const Result<QByteArray> current = readFile(m_path);
        if (!current)
            return current.failure().kind == Failure::Kind::NotFound ? Result<QString>(QString())
                                                                     : Result<QString>(current.failure());
        if (Status written = writeFileAtomically(path, *current); !written)
            return written.failure();
    }
    for (qsizetype i = 0; i < names.size() + 1 - keptCount; ++i)
        (void)removeItemAtPath(folder.filePath(names.at(i)));
    return path;
}

bool DictionaryBackups::isStillTheFile(const QString &backupPath) const
{
    struct stat backup {};
    struct stat file {};
    return ::stat(QFile::encodeName(backupPath).constData(), &backup) == 0
           && ::stat(QFile::encodeName(m_path).constData(), &file) == 0 && backup.st_dev == file.st_dev
           && backup.st_ino == file.st_ino;
}

Status DictionaryBackups::restore(int number) const
{
    const QStringList names = backupNames();
    if (number < 1 || number > names.size())
        return failure(Failure::Kind::NotFound, u"there is no backup %1"_s.arg(number), m_path);
    // Read before the write: the copy made of the replaced file may push this one out of the last ten.
    const Result<QByteArray> bytes = readFile(QDir(folderPath()).filePath(names.at(names.size() - number)));
    if (!bytes)
        return bytes.failure();
    return DictionaryFile(m_path).replace(*bytes);
}

} // namespace qm
