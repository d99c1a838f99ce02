// What scripts print and the errors that they raise. Each line goes to the engine log, and to those
// who follow the scripts alone. Main thread only.
#pragma once

#include "engine/base/log.h"

namespace tarvo::engine {

class ScriptOutput {
public:
    static void Message(std::string_view line) { Write(LogType::Message, line); }
    static void Error(std::string_view line) { Write(LogType::Error, line); }

    static Event<std::string_view>& Lines() {
        static auto* const lines = new Event<std::string_view>;
        return *lines;
    }

private:
    static void Write(LogType type, std::string_view line) {
        Log::Write(type, line);
        Guarded([line] { Lines()(line); });
    }
};

}  // namespace tarvo::engine
