#pragma once

// The end of a benchmark program's own main(), once its application object
// and environment are set up: runs the benchmarks the command line names.

#include <benchmark/benchmark.h>

inline void runBenchmarks(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
