#pragma once

#include <QString>
#include <QTemporaryDir>

#include <optional>

#include <sys/resource.h>

class QProcess;

namespace qmtest {

// A folder on a disk that can be made full. As root (where CI runs) it is a small tmpfs mounted for the
// test, so that writes fail as on a real full disk (ENOSPC); elsewhere it is a plain folder and a full
// disk is a file-size limit of 0 on the child process that writes (EFBIG), with SIGXFSZ ignored.
class SmallDisk {
public:
    SmallDisk();
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isValid() const { return m_folder.isValid(); }
    bool isMounted() const { return m_mounted; }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString &relative) const { return m_folder.filePath(relative); }

    // Takes the room that is left: from now on no write onto this disk gets a byte through.
    bool fill();
    // Frees the room again.
    void empty();
    // Makes a process started from now on meet the full disk where no file system could be mounted.
    void applyTo(QProcess &process) const;
    // The same for this process, until empty(): for what a test drives in its own process.
    void applyToThisProcess();

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
    bool m_full = false;
    std::optional<rlimit> m_ownLimit; // this process's limit before applyToThisProcess()
};

} // namespace qmtest
