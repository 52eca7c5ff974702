// The main of a benchmark that paints through Qt: an offscreen application
// unless a platform is chosen, then the benchmarks asked for.
#pragma once

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

inline int RunBenchmarksWithQt(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
