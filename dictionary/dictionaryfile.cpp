#include "dictionary/dictionaryfile.h"

#include "dictionary/dictionarybackups.h"
#include "dictionary/dictionarymerge.h"
#include "formats/propertylist.h"
#include "formats/stringsfilewriter.h"
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

using namespace Qt::StringLiterals;

namespace qm {

namespace {

// The backup first, complete, then the write: a failed backup leaves the file as it was.
Status backUpAndWrite(const QString &path, const QByteArray &bytes)
{
    const Result<QString> kept = DictionaryBackups(path).backUpBefore(bytes);
    if (!kept)
        return failure(Failure::Kind::Unwritable,
                       u"no backup of the dictionary could be kept, so it was left as it was: "_s + kept.failure().describe(),
                       path);
    return writeFileAtomically(path, bytes);
}

} // namespace

DictionaryFile::DictionaryFile(QString path, std::chrono::milliseconds wait)
    : m_path(std::move(path))
    , m_wait(wait)
{
}

QString DictionaryFile::lockPath() const
{
    const QFileInfo file(m_path);
    return file.dir().filePath(u'.' + file.fileName() + u".lock"_s);
}

Result<PlistDictionary> DictionaryFile::pairsOfData(const QByteArray &bytes)
{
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
    const Result<QByteArray> bytes = readFile(path);
    if (!bytes)
        return bytes.failure().kind == Failure::Kind::NotFound ? Result<PlistDictionary>(PlistDictionary())
                                                               : Result<PlistDictionary>(bytes.failure());
    Result<PlistDictionary> pairs = pairsOfData(*bytes);
    if (!pairs) {
        Failure reason = pairs.failure();
        reason.path = path;
        return reason;
    }
    return pairs;
}

Status DictionaryFile::underLock(const std::function<Status()> &work) const
{
    QLockFile lock(lockPath());
    if (!lock.tryLock(int(m_wait.count()))) {
        if (lock.error() == QLockFile::LockFailedError) {
            qint64 pid = 0;
            QString host;
            QString application;
            const QString holder = lock.getLockInfo(&pid, &host, &application)
                                       ? u" (process %1, %2)"_s.arg(pid).arg(application)
                                       : QString();
            return failure(Failure::Kind::Unwritable,
                           u"another program is writing the dictionary%1; it was left as it was"_s.arg(holder), m_path);
        }
        return failure(Failure::Kind::Unwritable, u"the dictionary's lock file cannot be made; it was left as it was"_s,
                       lockPath());
    }
    return work();
}

Status DictionaryFile::update(const std::function<Result<QByteArray>(const PlistDictionary &current)> &change) const
{
    return underLock([&]() -> Status {
        const Result<PlistDictionary> current = readPairs(m_path);
        if (!current)
            return current.failure();
        const Result<QByteArray> bytes = change(*current);
        if (!bytes)
            return bytes.failure();
        return backUpAndWrite(m_path, *bytes);
    });
}

Status DictionaryFile::mergePairs(const PlistDictionary &pairs) const
{
    return update([&](const PlistDictionary &current) -> Result<QByteArray> {
        PlistDictionary merged = current;
        mergeTranslations(merged, pairs);
        return stringsFileStyleData(merged);
    });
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
