#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Every test executable runs the test classes that its sources mark with QM_TEST(Class).
// `tst_engine LocEntryTest` runs one class; with no class name, all of them run.
namespace qmtest {

using TestFactory = std::function<QObject *()>;
int registerTest(const char *className, TestFactory factory);

// The corpus of real files from real applications, and the fixtures of this test folder.
QString corpusPath(const QString &relative);
QString testDataPath(const QString &relative);
// The folder that holds the built programs (quillmere-cli and the stand-in interface tools).
QString binaryPath(const QString &name);

} // namespace qmtest

#define QM_TEST(Class) \
    static const int s_qmTestRegistration_##Class = qmtest::registerTest(#Class, [] { return new Class; });
