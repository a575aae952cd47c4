#include "dictionary/dictionaryfile.h"

#include "dictionary/dictionarybackups.h"
#include "dictionary/dictionarymerge.h"
#include "formats/propertylist.h"
#include "formats/stringsfilewriter.h"
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// The backup first, complete, then the write: a failed backup leaves the file as it was. A file that
// already holds the bytes (an export that teaches nothing new) needs neither.
Status backUpAndWrite(const QString &path, const QByteArray &bytes)
{
    if (fileHoldsExactly(path, bytes))
        return success();
    const DictionaryBackups backups(path);
    const Result<QString> kept = backups.backUpBefore();
    if (!kept)
        return failure(Failure::Kind::Unwritable,
                       u"no backup of the dictionary could be kept, so it was left as it was: "_s + kept.failure().describe(),
                       path);
    Status written = writeFileAtomically(path, bytes);
    // A backup that is still the file itself would change with it if another program wrote the file
    // in place; the file being as it was, no backup is needed.
    if (!written && !kept->isEmpty() && backups.isStillTheFile(*kept))
        (void)removeItemAtPath(*kept);
    return written;
}

} // namespace

DictionaryFile::DictionaryFile(QString path, std::chrono::milliseconds wait)
    : m_path(std::move(path))
    , m_wait(wait)
{
}

QString DictionaryFile::lockPath() const
{
    // "/d/English-French.strings" gives "/d/.English-French.strings.lock".
    const QFileInfo file(m_path);
    return file.dir().filePath(u'.' + file.fileName() + u".lock"_s);
}

Result<PlistDictionary> DictionaryFile::pairsOfData(const QByteArray &bytes)
{
    // Saving an empty list writes zero bytes, so they have to read back as no pairs, not as a
    // parse failure.
    if (bytes.isEmpty())
        return PlistDictionary();
    Result<PlistValue> read = readPropertyList(bytes, StringsFileEnd::AtEndOfText);
    if (!read)
        return read.failure();
    if (!read->isDictionary())
        return failure(Failure::Kind::Malformed, u"the file does not hold a dictionary of texts"_s);
    for (const auto &[key, value] : read->dictionary()) {
        if (!value.isString())
            return failure(Failure::Kind::Malformed, u"the value of \"%1\" is not a text"_s.arg(key));
    }
    return std::move(read->dictionary());
}

Result<PlistDictionary> DictionaryFile::readPairs(const QString &path)
{
    return std::move(read(path).pairs);
}

DictionaryFile::Reading DictionaryFile::read(const QString &path)
{
    Reading reading{readFile(path)};
    if (!reading.bytes) {
        if (reading.bytes.failure().kind != Failure::Kind::NotFound)
            reading.pairs = reading.bytes.failure();
        return reading;
    }
    reading.pairs = pairsOfData(*reading.bytes);
    if (!reading.pairs) {
        Failure reason = reading.pairs.failure();
        reason.path = path;
        reading.pairs = std::move(reason);
    }
    return reading;
}

std::future<DictionaryFile::Reading> DictionaryFile::readAhead() const
{
    // Where no thread can be started, the reading is made when the future is asked for it.
    return std::async(std::launch::async | std::launch::deferred, &DictionaryFile::read, m_path);
}

// Another writer may have replaced the file, or removed it, since it was read.
bool DictionaryFile::stillHolds(const Reading &reading) const
{
    if (reading.bytes)
        return fileHoldsExactly(m_path, *reading.bytes);
    return reading.bytes.failure().kind == Failure::Kind::NotFound && !QFileInfo::exists(m_path);
}

// flock(2) on an empty file: the system lets go when the holder ends however it ends, so a killed
// writer leaves no stale lock, and making the file needs no room on a full disk. The file stays.
Status DictionaryFile::underLock(const std::function<Status()> &work) const
{
    // The lock sits on a file of its own because setAside() renames the dictionary, and a lock on
    // that would move away with it. O_CLOEXEC keeps child programs from inheriting the descriptor,
    // which would hold the lock after this writer is done.
    const int fd = ::open(QFile::encodeName(lockPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return failure(Failure::Kind::Unwritable,
                       u"the dictionary's lock file cannot be made (%1); it was left as it was"_s.arg(qt_error_string(errno)),
                       lockPath());
    QElapsedTimer waited;
    waited.start();
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // EWOULDBLOCK means another holder and EINTR a signal; both are worth another try. Any
        // other error would not pass by waiting.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            // Saved first, since close() may change errno.
            const int error = errno;
            ::close(fd);
            return failure(Failure::Kind::Unwritable,
                           u"the dictionary cannot be locked (%1); it was left as it was"_s.arg(qt_error_string(error)), m_path);
        }
        // Checked after a failed try, so even a wait of zero makes at least one attempt.
        if (waited.elapsed() > m_wait.count()) {
            ::close(fd);
            return failure(Failure::Kind::Unwritable,
                           u"another program has been writing the dictionary for %1 s; it was left as it was"_s.arg(
                               m_wait.count() / 1000.0),
                           m_path);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The work must not take the same lock again: a second open of the lock file conflicts with
    // this one even within one process, and would wait until it times out.
    Status done = work();
    ::close(fd); // lets go of the lock
    return done;
}

Status DictionaryFile::update(const std::function<Result<QByteArray>(PlistDictionary &current)> &change,
                              std::optional<Reading> earlier) const
{
    return underLock([&]() -> Status {
        Result<PlistDictionary> current =
            earlier && stillHolds(*earlier) ? std::move(earlier->pairs) : readPairs(m_path);
        earlier.reset(); // its bytes are not needed any more
        if (!current)
            return current.failure();
        const Result<QByteArray> bytes = change(*current);
        if (!bytes)
            return bytes.failure();
        return backUpAndWrite(m_path, *bytes);
    });
}

Status DictionaryFile::mergePairs(const PlistDictionary &pairs, std::optional<Reading> earlier) const
{
    return update(
        [&](PlistDictionary &current) -> Result<QByteArray> {
            mergeTranslations(current, pairs);
            return stringsFileStyleData(current);
        },
        std::move(earlier));
}

Status DictionaryFile::replace(const QByteArray &bytes) const
{
    return underLock([&] { return backUpAndWrite(m_path, bytes); });
}

Result<QString> DictionaryFile::setAside() const
{
    QString aside;
    const Status moved = underLock([&]() -> Status {
        if (!QFileInfo::exists(m_path))
            return success();
        aside = m_path + u".unreadable"_s;
        // exists() follows links and is false for a dangling one, so isSymLink() is asked too.
        // With ".unreadable" taken, the next names tried are ".unreadable-2" and ".unreadable-3".
        for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
            aside = m_path + u".unreadable-"_s + QString::number(n);
        if (!QFile::rename(m_path, aside))
            return failure(Failure::Kind::Unwritable, u"the dictionary could not be set aside"_s, m_path);
        return success();
    });
    if (!moved)
        return moved.failure();
    return aside;
}

Status writeDictionaryFile(const QString &path, const QByteArray &bytes)
{
    return DictionaryFile(path).replace(bytes);
}

Status writeDictionaryFile(const QString &path, const PlistDictionary &pairs)
{
    return writeDictionaryFile(path, stringsFileStyleData(pairs));
}

} // namespace qm
