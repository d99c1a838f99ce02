// The engine log: a line on the terminal for each message, and listeners for those who report or
// forward them. Safe on any thread.
#pragma once

#include <exception>
#include <string_view>

#include "engine/base/event.h"

namespace tarvo::engine {

enum class LogType { Message, Warning, Error, Exception };

class Log {
public:
    static void Write(LogType type, std::string_view text);
    static void Message(std::string_view text) { Write(LogType::Message, text); }
    static void Warning(std::string_view text) { Write(LogType::Warning, text); }
    static void Error(std::string_view text) { Write(LogType::Error, text); }
    static void Exception(std::string_view text) { Write(LogType::Exception, text); }

    // Listeners run one at a time, on the thread that logs. What a listener logs itself reaches
    // the terminal only. Once RemoveListener has returned, the listener is running nowhere else.
    static ListenerId AddListener(Action<LogType, std::string_view> listener);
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
