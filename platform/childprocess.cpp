/*
 * Runs a program in two ways that share setUp(). run() blocks on a QProcess of its own and returns
 * an Outcome. An object instead gathers output in m_pendingOutput on QProcess's signals, and
 * queueDelivery() posts a deliver() call that hands it on. A failed start and an exit take the
 * same way, marked by m_exited, and m_ended keeps the run from being closed twice.
 */
#include "platform/childprocess.h"

#include <QPointer>

#include <utility>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace qm {

namespace {

void setUp(QProcess &process, const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // A tool that waits for input must not hang on an open pipe nobody writes to.
    process.setStandardInputFile(QProcess::nullDevice());
#ifdef Q_OS_LINUX
    // A tool outlives a killed run otherwise, and goes on writing into the user's folders what no one
    // will put in place. The signal comes when the starting thread ends: tools start on the main thread.
    process.setChildProcessModifier([] { (void)::prctl(PR_SET_PDEATHSIG, SIGKILL); });
#endif
}

void keepErrorBytes(QByteArray &kept, const QByteArray &bytes)
{
    // Bytes past the limit are read but dropped: with 65000 kept, room is 536, and a block of 4096
    // adds its first 536.
    const qsizetype room = ChildProcess::kKeptErrorBytes - kept.size();
    if (room > 0)
        kept.append(bytes.left(room));
}

Failure startFailureOf(const QProcess &process, const QString &program)
{
    return failure(Failure::Kind::ProcessFailed, process.errorString(), program);
}

} // namespace

ChildProcess::ChildProcess(const QString &program, const QStringList &arguments, const QString &workingFolder,
                           QObject *parent)
    : QObject(parent)
    , m_program(program)
{
    setUp(m_process, program, arguments, workingFolder);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &ChildProcess::readOutput);
    connect(&m_process, &QProcess::readyReadStandardError, this, &ChildProcess::readError);
    connect(&m_process, &QProcess::errorOccurred, this, &ChildProcess::onErrorOccurred);
    connect(&m_process, &QProcess::finished, this, &ChildProcess::onFinished);
}

ChildProcess::~ChildProcess()
{
    // Disconnected first, or the kill and the wait below would call slots of an object that is
    // being destroyed.
    m_process.disconnect(this);
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

ChildProcess::Outcome ChildProcess::run(const QString &program, const QStringList &arguments,
                                        const QString &workingFolder, int timeoutMs)
{
    Outcome outcome;
    QProcess process;
    setUp(process, program, arguments, workingFolder);
    // The wait functions emit this as the error stream fills, so it is drained while we wait.
    QObject::connect(&process, &QProcess::readyReadStandardError,
                     [&] { keepErrorBytes(outcome.standardError, process.readAllStandardError()); });
    process.start();
    if (!process.waitForStarted(-1)) {
        // A failed start leaves the exit code at -1, crashed false and both streams empty.
        outcome.startFailure = startFailureOf(process, program);
        return outcome;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // kill() does not wait; this collects the child, so that a run that timed out still
        // returns what was printed before.
        process.waitForFinished(-1);
        outcome.crashed = true;
    }
    keepErrorBytes(outcome.standardError, process.readAllStandardError());
    outcome.standardOutput = process.readAllStandardOutput();
    outcome.crashed = outcome.crashed || process.exitStatus() == QProcess::CrashExit;
    outcome.exitCode = outcome.crashed ? -1 : process.exitCode();
    return outcome;
}

void ChildProcess::start()
{
    Q_ASSERT(!m_started);
    m_started = true;
    m_process.start();
}

bool ChildProcess::isRunning() const
{
    // Starting counts as running too, and false does not mean that the last chunk has been
    // delivered.
    return m_process.state() != QProcess::NotRunning;
}

void ChildProcess::readOutput()
{
    m_pendingOutput += m_process.readAllStandardOutput();
    if (!m_pendingOutput.isEmpty())
        queueDelivery();
}

void ChildProcess::readError()
{
    keepErrorBytes(m_standardError, m_process.readAllStandardError());
}

void ChildProcess::onErrorOccurred(QProcess::ProcessError error)
{
    // A crash is also reported by finished(), whereas a failed start is not, so that run is ended
    // here.
    if (error != QProcess::FailedToStart || m_startFailure)
        return;
    m_startFailure = startFailureOf(m_process, m_program);
    m_exited = true;
    queueDelivery();
}

void ChildProcess::onFinished(int exitCode, QProcess::ExitStatus status)
{
    m_crashed = status == QProcess::CrashExit;
    m_exitCode = m_crashed ? -1 : exitCode;
    // Takes what is still unread before m_exited lets deliver() end the run.
    readError();
    m_pendingOutput += m_process.readAllStandardOutput();
    m_exited = true;
    queueDelivery();
}

void ChildProcess::queueDelivery()
{
    // Output read before the queued call runs is joined into its one chunk.
    if (m_deliveryQueued || m_ended)
        return;
    m_deliveryQueued = true;
    QMetaObject::invokeMethod(this, &ChildProcess::deliver, Qt::QueuedConnection);
}

void ChildProcess::deliver()
{
    // Cleared before the emits, so that output arriving while a handler runs its own event loop
    // queues a new call.
    m_deliveryQueued = false;
    QPointer<ChildProcess> alive(this);
    if (const QByteArray bytes = std::exchange(m_pendingOutput, {}); !bytes.isEmpty())
        emit chunk(bytes);
    // A handler may have destroyed this object, so `alive` is tested before the members are read.
    if (!alive || !m_exited || m_ended)
        return;
    // Set before the emit, so that a nested deliver() cannot end the run again.
    m_ended = true;
    emit chunk(QByteArray());
    if (alive)
        emit finished();
}

} // namespace qm
