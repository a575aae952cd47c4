#pragma once

#include "formats/plistvalue.h"
#include "platform/result.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qm {

// One kept copy of a dictionary file.
struct DictionaryBackup {
    QString path;
    QDateTime time;                     // when the copy was made, just before the file was replaced (UTC)
    std::optional<qsizetype> pairCount; // none when the copy does not read as a map
};

// The copies of one dictionary file kept in the "Backups" folder beside it, each made just before a
// write replaced the file. The last ten per file stay; a copy is named "<name> <UTC time>.<extension>"
// ("English-French 2024-05-01T13-45-12.345Z.strings"), so that the pair and the time show and names
// sort by time.
class DictionaryBackups {
public:
    static constexpr int keptCount = 10;

    explicit DictionaryBackups(const QString &dictionaryPath);

    const QString &dictionaryPath() const { return m_path; }
    QString folderPath() const;

    // Newest first: backup number N (as the command line and the browser count) is at N - 1.
    QList<DictionaryBackup> backups() const;
    // Keeps a copy of the file now at the path, unless there is none, then lets only the last ten stay.
    // Gives the copy's path, or an empty text when there was no file.
    Result<QString> backUpBefore() const;
    // Whether a backup is another name of the file now at the path, as one just made is until the
    // write that follows it puts a new file there.
    bool isStillTheFile(const QString &backupPath) const;
    // Puts backup `number` (1 = the newest) back in place; the file it replaces is kept as a backup too,
    // so that a restore can itself be undone.
    Status restore(int number) const;

private:
    QString backupName(const QDateTime &time) const;
    std::optional<QDateTime> timeOfBackupName(const QString &name) const;
    QStringList backupNames() const; // oldest first

    QString m_path;
    QString m_baseName;
    QString m_extension;
};

} // namespace qm
