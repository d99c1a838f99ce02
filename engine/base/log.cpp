/*
 * Prints log lines and passes them to listeners, all through one shared state. Write holds its
 * mutex both while printing and while the listeners run, and RemoveListener takes the same mutex,
 * so it waits for a call in progress on another thread. The mutex is recursive because a listener
 * may log, add or remove on its own thread.
 */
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
    Event<const LogEntry&> listeners;
    bool notifying = false;
};

// Never destroyed, so that the destructors of statics can still log.
LogState& State() {
    static LogState* const state = new LogState;
    return *state;
}

// Indexed by the value of LogType, so the order must match that enum.
constexpr std::string_view kLevelNames[] = {"info", "warning", "error", "exception"};

}  // namespace

std::string_view LogEntry::Stack() const {
    if (!givenStack_.empty() || !native_) return givenStack_;
    // The text is kept in the entry, so several listeners asking for it cost one conversion, and
    // the view lasts no longer than the entry.
    if (!nativeText_) nativeText_ = native_->ToString();
    return *nativeText_;
}

void Log::Write(LogType type, std::string_view text, std::string_view stack, LogReach reach) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    if (reach != LogReach::ListenersOnly) {
        state.terminal.info("[{}] {}", kLevelNames[static_cast<int>(type)], text);
    }
    if (reach == LogReach::TerminalOnly || state.notifying || state.listeners.IsEmpty()) return;
    state.notifying = true;
    const ScopeExit done([&] { state.notifying = false; });
    LogEntry entry{type, text};
    std::optional<NativeStack> native;
    if (type == LogType::Error) {
        entry.givenStack_ = stack;
        // From the writer's frame on.
        if (stack.empty()) entry.native_ = &native.emplace(NativeStack::Here(1));
    }
    // If a listener throws, Guarded logs it through Write again; `notifying` is still set, so that
    // line stops at the terminal.
    Guarded([&] { state.listeners(entry); });
}

ListenerId Log::AddListener(Action<const LogEntry&> listener) {
    const std::lock_guard lock(State().mutex);
    return State().listeners.Add(std::move(listener));
}

void Log::RemoveListener(ListenerId id) {
    const std::lock_guard lock(State().mutex);
    State().listeners.Remove(id);
}

}  // namespace tarvo::engine
