#include "engine/script/repeated_errors.h"

#include <fmt/core.h>

#include <map>
#include <string>

#include "engine/scene/time.h"
#include "engine/script/output.h"

namespace tarvo::engine {
namespace {

struct Repeats {
    // Of the unscaled clock, when the error was last written in full or counted.
    double since = 0;
    int count = 0;
};

// Errors that last came long ago are forgotten once this many are kept.
constexpr std::size_t kMostKept = 256;

std::map<std::string, Repeats, std::less<>>& Kept() {
    static auto* const kept = new std::map<std::string, Repeats, std::less<>>;
    return *kept;
}

// Those whose count is said, or that have none, and would be written in full if they came again.
void Forget(double now) {
    auto& kept = Kept();
    std::erase_if(kept, [&](const auto& entry) {
        return entry.second.count == 0 && now - entry.second.since >= RepeatedErrors::kInterval;
    });
    if (kept.size() >= kMostKept) kept.clear();
}

}  // namespace

void RepeatedErrors::Write(std::string_view error) {
    const double now = Time::UnscaledNow();
    auto& kept = Kept();
    auto found = kept.find(error);
    if (found == kept.end()) {
        if (kept.size() >= kMostKept) Forget(now);
        found = kept.emplace(std::string(error), Repeats{.since = now}).first;
        return ScriptOutput::Error(error);
    }
    Repeats& repeats = found->second;
    const double span = now - repeats.since;
    // Again after a quiet while.
    if (repeats.count == 0 && span >= kInterval) {
        repeats.since = now;
        return ScriptOutput::Error(error);
    }
    ScriptOutput::Error(error, LogReach::ListenersOnly);
    ++repeats.count;
    if (span < kInterval) return;
    const std::string_view firstLine = error.substr(0, error.find('\n'));
    Log::Write(
        LogType::Error,
        fmt::format("{} … {} more times in the last {:.0f} s", firstLine, repeats.count, span), {},
        LogReach::TerminalOnly);
    repeats = {.since = now};
}

}  // namespace tarvo::engine
