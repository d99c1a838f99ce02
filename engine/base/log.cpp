#include "engine/base/log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <mutex>

#include "engine/base/scope_exit.h"

namespace tarvo::engine {
namespace {

struct LogState {
    LogState() { terminal.set_pattern("%H:%M:%S.%e %v"); }

    std::recursive_mutex mutex;
    spdlog::logger terminal{"tarvo", std::make_shared<spdlog::sinks::stdout_sink_st>()};
    Event<LogType, std::string_view> listeners;
    bool notifying = false;
};

// Never destroyed, so that the destructors of statics can still log.
LogState& State() {
    static LogState* const state = new LogState;
    return *state;
}

constexpr std::string_view kLevelNames[] = {"info", "warning", "error", "exception"};

}  // namespace

void Log::Write(LogType type, std::string_view text) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    state.terminal.info("[{}] {}", kLevelNames[static_cast<int>(type)], text);
    if (state.notifying) return;
    state.notifying = true;
    const ScopeExit done([&] { state.notifying = false; });
    Guarded([&] { state.listeners(type, text); });
}

ListenerId Log::AddListener(Action<LogType, std::string_view> listener) {
    const std::lock_guard lock(State().mutex);
    return State().listeners.Add(std::move(listener));
}

void Log::RemoveListener(ListenerId id) {
    const std::lock_guard lock(State().mutex);
    State().listeners.Remove(id);
}

}  // namespace tarvo::engine
