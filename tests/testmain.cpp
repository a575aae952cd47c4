/*
 * Runs the registered test classes in one process. Classes enter a registry by name before main
 * looks at it. Main then moves the user folders to a temporary home, picks the classes named on
 * the command line, or all of them, and runs each with the remaining arguments.
 */
#include "tests/testsupport.h"

#ifdef QM_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::map<std::string, qmtest::TestFactory> &registry()
{
    // Built on first use, so a registration during static initialisation finds it ready whatever
    // the order of the source files.
    static std::map<std::string, qmtest::TestFactory> tests;
    return tests;
}

// No test may touch a real user's settings or Application Support folder, nor another test
// process's: ctest runs many at once, so each gets a home folder of its own for its whole run.
void isolateUserFolders(const QTemporaryDir &home)
{
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath(QStringLiteral(".qttest/share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral(".qttest/config")).toUtf8());
    qunsetenv("QUILLMERE_DEFAULTS");
    QStandardPaths::setTestModeEnabled(true);
}

} // namespace

int qmtest::registerTest(const char *className, TestFactory factory)
{
    // A name already present keeps its first factory.
    registry().emplace(className, std::move(factory));
    return 0;
}

int main(int argc, char **argv)
{
    TestApplication::setOrganizationName(QStringLiteral("Quillmere"));
    TestApplication::setApplicationName(QStringLiteral("Quillmere"));
    QTemporaryDir home;
    if (!home.isValid())
        qFatal("cannot make a home folder for the tests");
    // Done before the application object exists, so nothing it sets up can read the real home
    // folder.
    isolateUserFolders(home);
    TestApplication app(argc, argv);

    std::vector<std::string> chosen;
    std::vector<char *> testArgs{argv[0]};
    for (int i = 1; i < argc; ++i) {
        // Only an exact class name selects a test; other arguments, such as test function names,
        // go to QtTest for every chosen class.
        if (registry().count(argv[i]))
            chosen.emplace_back(argv[i]);
        else
            testArgs.push_back(argv[i]);
    }
    if (chosen.empty())
        for (const auto &[name, factory] : registry())
            chosen.push_back(name);

    int failures = 0;
    for (const auto &name : chosen) {
        std::unique_ptr<QObject> test(registry().at(name)());
        failures += QTest::qExec(test.get(), int(testArgs.size()), testArgs.data());
    }
    // The count is reduced to 0 or 1 because an exit status keeps only 8 bits on Unix: 256
    // failures would read as success.
    return failures == 0 ? 0 : 1;
}
