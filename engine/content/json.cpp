#include "engine/content/json.h"

#include "engine/base/error.h"

namespace tarvo::engine {
namespace {

void CheckDepth(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') inString = !inString;
        if (inString) {
            if (c == '\\') ++i;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if ((c == '[' || c == '{') && ++depth > kDeepestJson) {
            throw Error("the JSON is nested too deeply");
        }
    }
}

}  // namespace

Json ParseJson(std::string_view text) {
    CheckDepth(text);
    try {
        return Json::parse(text);
    } catch (const Json::exception& failure) {
        // The library's messages begin with its own error code in brackets.
        const std::string_view message = failure.what();
        throw Error(std::string(message.substr(message.find("] ") + 2)));
    }
}

std::string ToText(const Json& json, int indent) {
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace tarvo::engine
