// JSON text, as content files, settings and scripts use it. Objects keep the order of their keys.
// Include this header from source files only.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace tarvo::engine {

using Json = nlohmann::ordered_json;

// Deeper than any real document, and shallow enough for code that walks one recursively.
inline constexpr int kDeepestJson = 200;

// An Error, with the line and column, for text that is not JSON or is nested too deeply.
Json ParseJson(std::string_view text);

// Bytes that are not UTF-8 are written as U+FFFD. A negative indent writes one line.
std::string ToText(const Json& json, int indent = -1);

}  // namespace tarvo::engine
