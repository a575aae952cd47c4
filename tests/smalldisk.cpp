#include "tests/smalldisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif

namespace qmtest {

namespace {

const char fillerName[] = "filler";

} // namespace

SmallDisk::SmallDisk()
{
#ifdef Q_OS_LINUX
    if (m_folder.isValid() && ::geteuid() == 0)
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_folder.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                            "size=4m,mode=0700")
                    == 0;
#endif
}

SmallDisk::~SmallDisk()
{
#ifdef Q_OS_LINUX
    // Detaching works even while files are still open there. It runs before m_folder is destroyed,
    // which then removes the bare folder.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
#endif
}

bool SmallDisk::fill()
{
    m_full = true;
    if (!m_mounted)
        return true;
    const int fd = ::open(QFile::encodeName(m_folder.filePath(QString::fromLatin1(fillerName))).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // A tmpfs takes whole pages: the last partial one may still take single bytes.
    while (::write(fd, "f", 1) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

void SmallDisk::empty()
{
    m_full = false;
    QFile::remove(m_folder.filePath(QString::fromLatin1(fillerName)));
    if (m_ownLimit) {
        ::setrlimit(RLIMIT_FSIZE, &*m_ownLimit);
        m_ownLimit.reset();
    }
}

void SmallDisk::applyToThisProcess()
{
    if (m_mounted || !m_full || m_ownLimit)
        return;
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    m_ownLimit = limit;
    // A write past the limit then fails with EFBIG instead of ending the process.
    ::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

void SmallDisk::applyTo(QProcess &process) const
{
    if (m_mounted || !m_full)
        return;
    process.setChildProcessModifier([] {
        // Runs in the child before the program is loaded. Both the limit and the ignored signal
        // survive exec, so writes fail with an error instead of killing the process.
        struct rlimit none {};
        ::setrlimit(RLIMIT_FSIZE, &none);
        ::signal(SIGXFSZ, SIG_IGN);
    });
}

} // namespace qmtest
