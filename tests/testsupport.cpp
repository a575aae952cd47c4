#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace qmtest {

QString corpusPath(const QString &relative)
{
    return QDir(QStringLiteral(QM_CORPUS_DIR)).filePath(relative);
}

QString testDataPath(const QString &relative)
{
    return QDir(QStringLiteral(QM_TEST_DATA_DIR)).filePath(relative);
}

QByteArray testData(const QString &relative)
{
    QFile file(testDataPath(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray bytesAt(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool copyFile(const QString &source, const QString &target)
{
    return QDir().mkpath(QFileInfo(target).path()) && QFile::copy(source, target)
           && QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
}

QString binaryPath(const QString &name)
{
    return QDir(QStringLiteral(QM_BINARY_DIR "/bin")).filePath(name);
}

namespace {

QProcessEnvironment cliEnvironment(const QString &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUILLMERE_DEFAULTS"), QDir(home).filePath(QStringLiteral("defaults.ini")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath(QStringLiteral("data")));
    return environment;
}

} // namespace

CliRun runCli(const QStringList &arguments, const QString &home, const std::function<void(QProcess &)> &prepare)
{
    return runProgram(binaryPath(QStringLiteral("quillmere-cli")), arguments, cliEnvironment(home), prepare);
}

void startCli(QProcess &process, const QStringList &arguments, const QString &home,
              const std::function<void(QProcess &)> &prepare)
{
    process.setProcessEnvironment(cliEnvironment(home));
    if (prepare)
        prepare(process);
    process.start(binaryPath(QStringLiteral("quillmere-cli")), arguments);
}

CliRun runProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                  const std::function<void(QProcess &)> &prepare)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (prepare)
        prepare(process);
    process.start(program, arguments);
    return finishCli(process);
}

CliRun finishCli(QProcess &process)
{
    CliRun result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace qmtest
