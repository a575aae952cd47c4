#pragma once

#include <QCoreApplication>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

// A benchmark main with a Qt application object, for code that needs an event loop or settings.
#define QM_BENCHMARK_MAIN()                       \
    int main(int argc, char **argv)               \
    {                                             \
        QStandardPaths::setTestModeEnabled(true); \
        QCoreApplication app(argc, argv);         \
        benchmark::Initialize(&argc, argv);       \
        benchmark::RunSpecifiedBenchmarks();      \
        benchmark::Shutdown();                    \
        return 0;                                 \
    }
