#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace qm {

// A program run with an argument vector, never through a shell, in a working folder, with no input.
// Its error stream is always read, so that a talkative tool cannot stall on a full pipe; the start of
// it is kept for messages. A program that cannot be started behaves as one that printed nothing, and
// `startFailure` says why.
class ChildProcess : public QObject {
    Q_OBJECT
public:
    struct Outcome {
        std::optional<Failure> startFailure; // set when the program did not start
        int exitCode = -1;
        bool crashed = false;
        QByteArray standardOutput;
        QByteArray standardError; // at most kKeptErrorBytes

        bool started() const { return !startFailure; }
    };

    static constexpr qsizetype kKeptErrorBytes = 64 * 1024;

    ChildProcess(const QString &program, const QStringList &arguments, const QString &workingFolder = {},
                 QObject *parent = nullptr);
    ~ChildProcess() override;

    // Blocks until the program has exited; a timeout (in milliseconds) kills it and counts as a crash.
    static Outcome run(const QString &program, const QStringList &arguments, const QString &workingFolder = {},
                       int timeoutMs = -1);

    // Starts the program and returns at once. Its standard output arrives through `chunk` on the event
    // loop, then exactly one empty chunk ends the run, also when the program could not be started.
    // Chunks come from a queued call of our own, never from inside QProcess, so that a handler may
    // destroy this object.
    void start();
    bool isRunning() const;

    const std::optional<Failure> &startFailure() const { return m_startFailure; }
    int exitCode() const { return m_exitCode; }
    bool crashed() const { return m_crashed; }
    QByteArray standardError() const { return m_standardError; }

signals:
    void chunk(const QByteArray &bytes);
    // After the empty chunk.
    void finished();

private:
    void readOutput();
    void readError();
    void onErrorOccurred(QProcess::ProcessError error);
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void queueDelivery();
    void deliver();

    QProcess m_process;
    QString m_program;
    std::optional<Failure> m_startFailure;
    QByteArray m_pendingOutput;
    QByteArray m_standardError;
    int m_exitCode = -1;
    bool m_crashed = false;
    bool m_started = false;
    bool m_exited = false; // or never started
    bool m_deliveryQueued = false;
    bool m_ended = false;
};

} // namespace qm
