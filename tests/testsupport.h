#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

// Every test executable runs the test classes that its sources mark with QM_TEST(Class).
// `tst_engine LocEntryTest` runs one class; with no class name, all of them run.
namespace qmtest {

using TestFactory = std::function<QObject *()>;
int registerTest(const char *className, TestFactory factory);

// The corpus of real files from real applications, and the fixtures of this test folder.
QString corpusPath(const QString &relative);
QString testDataPath(const QString &relative);
// The bytes of a fixture of tests/data (empty when it is missing, which the test then shows).
QByteArray testData(const QString &relative);
// The bytes of any file (empty when nothing is readable there).
QByteArray bytesAt(const QString &path);
// Copies a file, making the folders above the target; the copy is writable (corpus files are not).
bool copyFile(const QString &source, const QString &target);
// The folder that holds the built programs (quillmere-cli and the stand-in interface tools).
QString binaryPath(const QString &name);

// One run of the built quillmere-cli, with its user defaults in HOME/defaults.ini and its
// Application Support folder in HOME/data, so that no run sees another's settings or dictionaries.
struct CliRun {
    int exitCode = -1; // -1 when it did not finish within a minute
    QString out;
    QString err;
};
// `prepare` sees the process before it starts (a full disk's limit, see SmallDisk).
CliRun runCli(const QStringList &arguments, const QString &home,
              const std::function<void(QProcess &)> &prepare = {});
// The same run started and left running, for tests of runs at once or killed ones.
void startCli(QProcess &process, const QStringList &arguments, const QString &home,
              const std::function<void(QProcess &)> &prepare = {});
// What a started run gave when it ends (within a minute).
CliRun finishCli(QProcess &process);
// One run of any program, in the given environment.
CliRun runProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                  const std::function<void(QProcess &)> &prepare = {});

} // namespace qmtest

#define QM_TEST(Class) \
    static const int s_qmTestRegistration_##Class = qmtest::registerTest(#Class, [] { return new Class; });
