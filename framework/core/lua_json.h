// JSON text to script tables and back.
#pragma once

#include "engine/reflect/value.h"
#include "framework/core/prelude.h"

namespace tarvo {

struct LuaJson {
    static void Describe(Class<LuaJson>& c);

    // Nil unless the text is a JSON array or object. Whole numbers become integers.
    static Value decode(std::string_view json);
    // An Error for a table that contains itself, or anything that JSON cannot hold.
    static std::string encode(const Value& table);

    // A list if the keys are exactly 1 to n, as those of an empty table are; else a map.
    static Value ParseTable(const Value& table);
    static Value ParseValue(const Value& value);

    // Turns the backslash escapes of regular expressions into their characters.
    static std::string UnEscape(std::string_view text);
};

}  // namespace tarvo
