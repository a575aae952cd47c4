#pragma once

#include "formats/plistvalue.h"
#include "platform/result.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <future>
#include <optional>

namespace qm {

// The dictionary file of a language pair as all its writers share it: this program's exports and
// browser, other windows, command-line runs. Every change reads the file as it is now, merges, keeps a
// backup and writes atomically, all under an advisory lock on a hidden file beside it, so that no
// writer puts its copy over pairs another has just added. A second writer waits for the lock a
// bounded time, then reads the file as the first one left it.
class DictionaryFile {
public:
    static constexpr std::chrono::milliseconds defaultWait{20000};

    explicit DictionaryFile(QString path, std::chrono::milliseconds wait = defaultWait);

    const QString &path() const { return m_path; }
    QString lockPath() const;

    // The pairs of a dictionary file's bytes. It must read to its end as a map whose every value is a
    // text: anything less (a comment or string left open, a list among the values) would lose pairs
    // at the next write, so it is a failure.
    static Result<PlistDictionary> pairsOfData(const QByteArray &bytes);
    // The same for the file: a missing file is a dictionary not yet started (no pairs), an empty one
    // what a save of an empty list leaves.
    static Result<PlistDictionary> readPairs(const QString &path);

    // The file as it was read once, without the lock: its bytes, and their pairs.
    struct Reading {
        Result<QByteArray> bytes = QByteArray();
        Result<PlistDictionary> pairs = PlistDictionary();
    };
    static Reading read(const QString &path);
    // Reads the file on a thread of its own, so that its parse runs beside other work (the localized
    // files' writing) rather than under the lock after it; the future hands the reading over.
    std::future<Reading> readAhead() const;

    // Under the lock: `change` gets the pairs of the file as it is now (its own to change) and gives
    // the bytes to write, which replace the file after a backup of it. A file that does not read, or
    // already holds exactly those bytes, is left as it is. An earlier reading of the file stands for
    // it when the file still holds exactly the bytes read; otherwise the file is read again.
    Status update(const std::function<Result<QByteArray>(PlistDictionary &current)> &change,
                  std::optional<Reading> earlier = std::nullopt) const;
    // Adds an export's pairs as mergeTranslations() does.
    Status mergePairs(const PlistDictionary &pairs, std::optional<Reading> earlier = std::nullopt) const;
    // Puts the bytes in place whatever the file holds now (a restore), with a backup of it.
    Status replace(const QByteArray &bytes) const;
    // Moves the file, which the user chose not to keep in use, to a free name beside it
    // ("<name>.unreadable", "<name>.unreadable-2", ...) and gives that path; none when there is no file.
    Result<QString> setAside() const;

private:
    Status underLock(const std::function<Status()> &work) const;
    bool stillHolds(const Reading &reading) const;

    QString m_path;
    std::chrono::milliseconds m_wait;
};

// A whole new content for a dictionary file, as `DictionaryFile::replace` puts it.
Status writeDictionaryFile(const QString &path, const QByteArray &bytes);
Status writeDictionaryFile(const QString &path, const PlistDictionary &pairs); // as a strings file

} // namespace qm
