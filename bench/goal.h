// A speed goal: two benchmarks of the same run and the ratio that they should keep, or one that
// should allocate nothing. Every benchmark runs in a process of its own, in an engine that has the
// fixed clock, the default resources and all types registered.
//
//   const Goals kGoals{{.name = "A cached load among 10,000", .measured = &LoadAmongMany,
//                       .baseline = &LoadAmongFew, .against = "among 10", .atMost = 1.2}};
//
// Any counter that the measured benchmark sets is shown, and is held to 0 unless the benchmark
// also sets a limit for it with LimitCounter, or sets it with ShowCounter. A benchmark that
// measures its own baseline, such as another program run in turns with it, reports that time in the
// counter "baseline seconds". One that cannot run here says why with SkipWithError.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "tests/support/allocations.h"

namespace tarvo {

using Benchmark = void (*)(benchmark::State&);

struct Goal {
    const char* name;
    Benchmark measured;
    // Without one, the goal is about allocations or `atMostSeconds` alone.
    Benchmark baseline = nullptr;
    const char* against = "";
    // The measured time for one iteration, as a multiple of the baseline's.
    double atMost = 0;
    double atMostSeconds = 0;
    // The benchmarks report their own times with SetIterationTime.
    bool manualTime = false;
    // For a benchmark whose one iteration repeats its own measurements.
    bool once = false;
};

// At namespace scope: `const Goals kGoals{{...}, {...}};`
struct Goals {
    Goals(std::initializer_list<Goal> goals);
};

inline void LimitCounter(benchmark::State& state, const std::string& name, double value,
                         double atMost) {
    state.counters[name] = value;
    state.counters[name + " limit"] = atMost;
}

// Shown beside the others, and held to nothing.
inline void ShowCounter(benchmark::State& state, const std::string& name, double value) {
    state.counters[name] = value;
    state.counters[name + " shown"] = 1;
}

// Times `step`. Its allocations, after a first call that warms it up, are held to none.
template <class Step>
void RunWithoutAllocating(benchmark::State& state, Step step) {
    step();
    std::int64_t allocations = 0;
    for (auto _ : state) allocations += AllocationsOf(step);
    state.counters["allocations"] = static_cast<double>(allocations);
}

}  // namespace tarvo
