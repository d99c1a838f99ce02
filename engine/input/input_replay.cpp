/*
 * Reads a script of input, one JSON object to a line, into actions sorted by frame, and posts them
 * to Input as their frames come up. The constructor parses and checks the whole script, so a bad
 * line throws before anything is played. Each step captures plain values and needs the JSON no
 * longer.
 */
#include "engine/input/input_replay.h"

#include <fmt/core.h>

#include <algorithm>
#include <limits>
#include <sstream>

#include "engine/base/error.h"
#include "engine/base/files.h"
#include "engine/content/json.h"
#include "engine/input/input.h"
#include "engine/scene/time.h"

namespace tarvo::engine {
namespace {

// Catches a misspelt optional key, such as "stat" for "state", which would otherwise go unnoticed.
void AllowOnly(const Json& line, std::initializer_list<std::string_view> keys) {
    for (const auto& entry : line.items()) {
        if (std::ranges::count(keys, entry.key()) > 0) continue;
        throw Error(fmt::format("unexpected key \"{}\"", entry.key()));
    }
}

const Json& Require(const Json& line, const char* key, bool (Json::*is)() const noexcept,
                    std::string_view what) {
    // Presence is checked first, since indexing a const object requires that the key exists.
    if (!line.contains(key) || !(line[key].*is)()) {
        throw Error(fmt::format("\"{}\" must be {}", key, what));
    }
    return line[key];
}

int CountAt(const Json& line, const char* key) {
    // The parser stores -1 as signed and 1.0 as floating, so both are refused here.
    const Json& count = Require(line, key, &Json::is_number_unsigned, "a whole number from 0");
    // Compared before the conversion, which would cut 4294967296 down to 0.
    if (count > std::numeric_limits<int>::max()) {
        throw Error(fmt::format("\"{}\" is too large", key));
    }
    return count.get<int>();
}

float NumberAt(const Json& line, const char* key) {
    const float number = Require(line, key, &Json::is_number, "a number").get<float>();
    // 1e39 fits a double but becomes infinite as a float.
    if (!std::isfinite(number)) throw Error(fmt::format("\"{}\" is too large", key));
    return number;
}

std::string TextAt(const Json& line, const char* key) {
    return Require(line, key, &Json::is_string, "a string").get<std::string>();
}

PointerAction ActionNamed(std::string_view name) {
    if (name == "down") return PointerAction::Down;
    if (name == "move") return PointerAction::Move;
    if (name == "up") return PointerAction::Up;
    throw Error(R"("pointer" must be "down", "move" or "up")");
}

Action<> PointerStep(const Json& line) {
    AllowOnly(line, {"frame", "pointer", "x", "y", "id"});
    const PointerAction action = ActionNamed(TextAt(line, "pointer"));
    const Vector2 position{NumberAt(line, "x"), NumberAt(line, "y")};
    // Ids count from 0, so a replay plays fingers and never the mouse, whose id is negative.
    const int id = line.contains("id") ? CountAt(line, "id") : 0;
    return [=] { Input::PostPointer(id, action, position); };
}

Action<> KeyStep(const Json& line) {
    AllowOnly(line, {"frame", "key", "state"});
    const Key key = KeyNamed(TextAt(line, "key"));
    // "None" is refused too, as KeyNamed gives the same value for it.
    if (key == Key::None) throw Error("unknown key " + ToText(line["key"]));
    if (line.contains("state")) {
        const std::string state = TextAt(line, "state");
        if (state != "down" && state != "up") throw Error(R"("state" must be "down" or "up")");
        return [key, down = state == "down"] { Input::PostKey(key, down); };
    }
    return [key] {
        Input::PostKey(key, true);
        Input::PostKey(key, false);
    };
}

Action<> TextStep(const Json& line) {
    AllowOnly(line, {"frame", "text"});
    return [text = TextAt(line, "text")] { Input::PostText(text); };
}

// `contains` is false for anything but an object, so an array or a number ends in the error below.
// A line with both "pointer" and "key" goes to PointerStep, which refuses the second.
Action<> StepOf(const Json& line) {
    if (line.contains("pointer")) return PointerStep(line);
    if (line.contains("key")) return KeyStep(line);
    if (line.contains("text")) return TextStep(line);
    throw Error(R"(expected an object with "pointer", "key" or "text")");
}

}  // namespace

InputReplay::InputReplay(const std::string& path) {
    std::istringstream lines(ReadTextFile(path));
    std::string text;
    for (int number = 1; std::getline(lines, text); ++number) {
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        try {
            const Json line = ParseJson(text);
            Action<> step = StepOf(line);
            // Lines may come in any order of frames; those of the same frame keep their order in
            // the file.
            steps_.emplace(CountAt(line, "frame"), std::move(step));
        } catch (const Error& refusal) {
            throw Error(fmt::format("{}:{}: {}", path, number, refusal.what()));
        }
    }
}

void InputReplay::Feed() {
    // The coming frame is one past the current: at frame 4 this plays what is due for 5 and
    // anything earlier that is still left.
    while (!steps_.empty() && steps_.begin()->first <= Time::Frame() + 1) {
        // The step leaves the map before it runs, so it plays once even if it throws.
        steps_.extract(steps_.begin()).mapped()();
    }
}

}  // namespace tarvo::engine
