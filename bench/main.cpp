// Runs the speed goals whose names hold the text given as the argument, or all of them, and prints
// a Markdown table.

#include <fmt/core.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "bench/goal.h"
#include "engine/base/files.h"
#include "engine/content/json.h"
#include "tests/support/fixture.h"

namespace tarvo {
namespace {

// A local static is built at first use. The Goals objects of other sources are constructed before
// main, in no order to rely on, so a vector at namespace scope might not exist yet when they add
// to it.
std::vector<Goal>& AllGoals() {
    static std::vector<Goal> goals;
    return goals;
}

// Lets the test fixture serve outside a test runner: the empty body makes the class concrete, and
// the using-declaration opens TearDown to Measure.
struct Stage : EngineTest {
    void TestBody() override {}
    using EngineTest::TearDown;
};

// Keeps the fastest repetition: noise only ever adds time.
struct BestRun : benchmark::BenchmarkReporter {
    // False would stop the library before it runs anything.
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) result["error"] = run.error_message;
            // Repetitions also yield aggregates such as the mean, which are not runs.
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            if (result.contains("seconds") && result["seconds"] <= seconds) continue;
            result["seconds"] = seconds;
            // The counters are replaced together with the time, so both come from the same
            // repetition.
            for (const auto& [name, counter] : run.counters)
                result["counters"][name] = counter.value;
        }
    }
    // Starts with an empty object, so that Report can walk the counters of a benchmark that sets
    // none.
    Json result = {{"counters", Json::object()}};
};

// The engine's state is the process's, so each benchmark gets a child of its own.
Json Measure(Benchmark function, bool manualTime, bool once) {
    // Made before the fork, so that both processes know the path. The child leaves by `_exit`,
    // which runs no destructor, so the parent alone removes the folder.
    const TempFolder exchange;
    // Otherwise the child would inherit unprinted rows of the table and write them again.
    std::fflush(stdout);
    if (fork() == 0) {
        // Whatever the benchmark prints goes to the log and not into the table.
        if (!std::freopen(exchange.Path("log").c_str(), "w", stdout)) _exit(1);
        BestRun best;
        {
            Stage stage;
            auto* const run = benchmark::RegisterBenchmark("run", function);
            once ? run->Iterations(1) : run->MinTime(0.1)->Repetitions(5);
            // Wall time, unless the benchmark reports its own, because CPU time would leave out
            // waiting and the work of child processes.
            manualTime ? run->UseManualTime() : run->UseRealTime();
            benchmark::RunSpecifiedBenchmarks(&best);
            stage.TearDown();
        }
        exchange.Write("result", ToText(best.result));
        _exit(0);
    }
    wait(nullptr);
    const std::string path = exchange.Path("result");
    // The child writes its result last. One that crashed leaves no file, and the empty object
    // makes Report print that it failed to run.
    return FileExists(path) ? ParseJson(ReadTextFile(path)) : Json::object();
}

std::string Duration(double seconds) {
    if (seconds < 1e-6) return fmt::format("{:.3g} ns", seconds * 1e9);
    if (seconds < 1e-3) return fmt::format("{:.3g} µs", seconds * 1e6);
    return seconds < 1 ? fmt::format("{:.3g} ms", seconds * 1e3) : fmt::format("{:.3g} s", seconds);
}

// False if a benchmark failed to run. A missed goal is shown, not an error.
bool Report(const Goal& goal) {
    const Json measured = Measure(goal.measured, goal.manualTime, goal.once);
    // Without a baseline the measured result takes its place, which lets the check for "seconds"
    // below pass.
    const Json baseline =
        goal.baseline ? Measure(goal.baseline, goal.manualTime, goal.once) : measured;
    if (measured.contains("error") && !measured.contains("seconds")) {
        fmt::print("| {} | | | {} | NOT MEASURED |\n", goal.name,
                   measured["error"].get<std::string>());
        // A benchmark that declined to run is no failure, so the exit code stays 0.
        return true;
    }
    if (!measured.contains("seconds") || !baseline.contains("seconds")) {
        fmt::print("| {} | | | | FAILED TO RUN |\n", goal.name);
        return false;
    }

    const double seconds = measured["seconds"];
    std::string figures;
    bool met = true;
    const auto hold = [&](double value, double limit, const std::string& text) {
        // Equality still meets a goal, and one miss cannot be undone by a later figure.
        met = met && value <= limit;
        figures += (figures.empty() ? "" : "; ") + text;
    };
    if (goal.baseline) {
        const double ratio = seconds / baseline["seconds"].get<double>();
        hold(ratio, goal.atMost, fmt::format("ratio {:.2f} (at most {:g})", ratio, goal.atMost));
    }
    if (goal.atMostSeconds > 0) {
        hold(seconds, goal.atMostSeconds, "at most " + Duration(goal.atMostSeconds));
    }
    const Json& counters = measured["counters"];
    for (const auto& [name, value] : counters.items()) {
        if (name.ends_with(" limit") || name.ends_with(" shown") || name == "baseline seconds") {
            continue;
        }
        if (counters.contains(name + " shown")) {
            figures +=
                fmt::format("{}{} {:.3g}", figures.empty() ? "" : "; ", name, value.get<double>());
            continue;
        }
        // No limit means 0: a count of 3 allocations is then a miss.
        const double limit = counters.value(name + " limit", 0.0);
        hold(value, limit, fmt::format("{} {:.3g}", name, value.get<double>()));
        if (limit > 0) figures += fmt::format(" (at most {:g})", limit);
    }
    std::string against =
        goal.baseline ? fmt::format("{}, {}", Duration(baseline["seconds"]), goal.against) : "";
    // Changes only the baseline column; no ratio is worked out from it here.
    if (counters.contains("baseline seconds")) {
        against = fmt::format("{}, {}", Duration(counters["baseline seconds"]), goal.against);
    }
    fmt::print("| {} | {} | {} | {} | {} |\n", goal.name, Duration(seconds), against, figures,
               met ? "met" : "MISSED");
    return true;
}

}  // namespace

// Runs before main for each kGoals, and keeps the goals of one source together and in order.
Goals::Goals(std::initializer_list<Goal> goals) { AllGoals().insert(AllGoals().end(), goals); }

}  // namespace tarvo

int main(int argc, char** argv) {
    const std::string_view filter = argc > 1 ? argv[1] : "";
    fmt::print("| What | Time | Baseline | Figures | Goal |\n|---|---|---|---|---|\n");
    bool allRan = true;
    for (const tarvo::Goal& goal : tarvo::AllGoals()) {
        if (std::string_view(goal.name).find(filter) == std::string_view::npos) continue;
        // Report stands first, so that a failure does not keep the later goals from running.
        allRan = tarvo::Report(goal) && allRan;
    }
    return allRan ? 0 : 1;
}
