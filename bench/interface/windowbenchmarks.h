#pragma once

#include <QApplication>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <functional>

// A window benchmark's main: the benchmarks with a widgets application, on the offscreen platform
// unless another is set; `release` drops the windows they kept, before the application object goes.
inline int runWindowBenchmarks(int argc, char **argv, const std::function<void()> &release)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    release();
    benchmark::Shutdown();
    return 0;
}
