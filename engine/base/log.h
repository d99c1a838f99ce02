// The engine log: a line on the terminal for each message, and listeners for those who report or
// forward them. Safe on any thread.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/event.h"
#include "engine/base/native_stack.h"

namespace tarvo::engine {

enum class LogType { Message, Warning, Error, Exception };

// Where a line goes: a line that repeats may be spared the terminal and still reach every listener.
enum class LogReach { Everywhere, TerminalOnly, ListenersOnly };

// One line as its listeners see it.
class LogEntry {
public:
    LogType type;
    std::string_view text;

    // Of an error line: the stack that its writer gave, such as a script's traceback, or else the
    // native call stack where it was written, a frame a line. Empty for the other levels, which
    // therefore cost no more for it. Made into text when it is first asked for.
    std::string_view Stack() const;

private:
    friend class Log;

    LogEntry(LogType t, std::string_view line) : type(t), text(line) {}

    std::string_view givenStack_;
    const NativeStack* native_ = nullptr;
    mutable std::optional<std::string> nativeText_;
};

class Log {
public:
    static void Write(LogType type, std::string_view text, std::string_view stack = {},
                      LogReach reach = LogReach::Everywhere);
    static void Message(std::string_view text) { Write(LogType::Message, text); }
    static void Warning(std::string_view text) { Write(LogType::Warning, text); }
    static void Error(std::string_view text) { Write(LogType::Error, text); }
    static void Exception(std::string_view text) { Write(LogType::Exception, text); }

    // Listeners run one at a time, on the thread that logs. What a listener logs itself reaches
    // the terminal only. Once RemoveListener has returned, the listener is running nowhere else.
    static ListenerId AddListener(Action<const LogEntry&> listener);
    static void RemoveListener(ListenerId id);
};

// Runs a step whose failure must not stop the caller's other work, and logs that failure.
template <class Step>
void Guarded(Step&& step) {
    try {
        step();
    } catch (const std::exception& failure) {
        Log::Exception(failure.what());
    }
}

// For an operation that reports its failure as false and an error line.
template <class Step>
bool Succeeds(Step&& step) {
    try {
        step();
        return true;
    } catch (const std::exception& failure) {
        Log::Error(failure.what());
        return false;
    }
}

}  // namespace tarvo::engine
