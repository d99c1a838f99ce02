// What scripts print and the errors that they raise. Each line goes to the engine log, and to those
// who follow the scripts alone. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/base/callback.h"
#include "engine/base/log.h"

namespace tarvo::engine {

class ScriptOutput {
public:
    static void Message(std::string_view line) { Write(LogType::Message, line); }
    static void Warning(std::string_view line) { Write(LogType::Warning, line); }
    // A script's error line carries its traceback, if it has one, as its stack.
    static void Error(std::string_view line, LogReach reach = LogReach::Everywhere) {
        const std::size_t traceback = line.find("stack traceback:");
        Write(LogType::Error, line,
              traceback == std::string_view::npos ? std::string_view() : line.substr(traceback),
              reach);
    }

    // Hears each error that no script caught, after its line, with the sources of the script
    // functions that ran where it was raised, innermost first: "=NAME" for the chunk of a module
    // NAME. For those who judge whose code failed.
    static inline Callback<void(std::string_view line, const std::vector<std::string>& sources)>
        onUncaught;

    static Event<std::string_view>& Lines() {
        static auto* const lines = new Event<std::string_view>;
        return *lines;
    }

private:
    static void Write(LogType type, std::string_view line, std::string_view stack = {},
                      LogReach reach = LogReach::Everywhere) {
        Log::Write(type, line, stack, reach);
        Guarded([line] { Lines()(line); });
    }
};

}  // namespace tarvo::engine
