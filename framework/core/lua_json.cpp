/*
 * Both directions pass through plain Value trees. decode parses the text and FromJson builds lists
 * and maps from it; encode first lets Flatten copy the script table into lists and maps, then
 * ToJson and ToText write them. Flatten has to come first, because ToJson has no case for a script
 * table and would raise an error. UnEscape stands apart: it moves through the text one backslash
 * at a time and gathers UTF-16 units. Nothing is kept between calls.
 */
#include "framework/core/lua_json.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>

#include "engine/base/utf.h"
#include "engine/content/json.h"
#include "engine/reflect/class.h"

namespace tarvo {
namespace {

Value WholeAsInteger(double number) {
    // The range is tested before the cast, which is undefined for a double outside it. -2^63 fits
    // but 2^63 does not. So 3.0 becomes 3, while 2.5, 1e300, infinity and NaN stay numbers.
    const bool fits = std::floor(number) == number && number >= -0x1p63 && number < 0x1p63;
    return fits ? Value(static_cast<std::int64_t>(number)) : Value(number);
}

Value FromJson(const Json& json) {
    if (json.is_array()) {
        Value::List items;
        // A null item still takes its place, so in [1,null,3] the 3 stays third.
        for (const Json& item : json) items.push_back(FromJson(item));
        return Value(std::move(items));
    }
    if (json.is_object()) {
        Value::Map entries;
        for (const auto& [key, item] : json.items()) entries.emplace_back(key, FromJson(item));
        return Value(std::move(entries));
    }
    if (json.is_string()) return json.get<std::string>();
    if (json.is_boolean()) return json.get<bool>();
    if (json.is_null()) return {};
    // An unsigned number above 2^63 - 1 turns negative when read as signed. 9223372036854775808 is
    // caught this way, read as a double, and stays a number because 2^63 is out of range for an
    // integer.
    const bool beyond64Bits = json.is_number_unsigned() && json.get<std::int64_t>() < 0;
    if (json.is_number_float() || beyond64Bits) return WholeAsInteger(json.get<double>());
    return json.get<std::int64_t>();
}

Error CannotParse(const Value& value) {
    return Error(fmt::format("can't parse type:{}", NameOf(value.GetKind())));
}

Json ToJson(const Value& value) {
    switch (value.GetKind()) {
        case Kind::Nil: return nullptr;
        case Kind::Bool: return value.AsBool();
        case Kind::Integer: return value.AsInteger();
        case Kind::Number: return value.AsNumber();
        case Kind::Text: return value.AsText();
        case Kind::List: {
            Json array = Json::array();
            for (const Value& item : value.AsList()) array.push_back(ToJson(item));
            return array;
        }
        case Kind::Map: {
            // Lua's own order differs from run to run; sorted, equal tables give equal texts.
            std::map<std::string, Json> sorted;
            for (const auto& [key, item] : value.AsMap()) {
                const Json name = ToJson(key);
                // A text key is used as it is, any other as its JSON text: 5 becomes "5" and true
                // becomes "true". The keys 5 and "5" share one entry, and the later one read is
                // kept.
                sorted[name.is_string() ? name.get<std::string>() : ToText(name)] = ToJson(item);
            }
            return Json::object_t(std::make_move_iterator(sorted.begin()),
                                  std::make_move_iterator(sorted.end()));
        }
        default: throw CannotParse(value);
    }
}

// The keys of a map differ, so n integer keys that all lie in 1 to n must be exactly 1 to n, in
// whatever order they come. Keys 1, 2 and 4 fail, since 4 is above the count of 3. An empty map
// passes and becomes a list.
bool IsSequence(const Value::Map& entries) {
    return std::ranges::all_of(entries, [&](const auto& entry) {
        const Value& key = entry.first;
        return key.GetKind() == Kind::Integer && key.AsInteger() >= 1 &&
               key.AsInteger() <= std::ssize(entries);
    });
}

// `enclosing` holds the tables that the value is inside of.
Value Flatten(const Value& value, std::vector<const void*>& enclosing) {
    if (value.GetKind() == Kind::Number) return WholeAsInteger(value.AsNumber());
    if (value.GetKind() != Kind::Table) return value;

    const auto table = value.AsHandle();
    // Only the tables around this one count. A table used twice side by side is no loop and is
    // copied twice.
    if (std::ranges::count(enclosing, table->Identity()) > 0)
        throw Error("the table contains itself");
    if (std::ssize(enclosing) >= kDeepestJson) throw Error("the table is nested too deeply");
    Value::Map entries = table->Entries();
    enclosing.push_back(table->Identity());
    // Writes to the copy, so the script's own table keeps its values. Only values are flattened;
    // keys stay as they are.
    for (auto& entry : entries) entry.second = Flatten(entry.second, enclosing);
    enclosing.pop_back();

    if (!IsSequence(entries)) return Value(std::move(entries));
    Value::List items(entries.size());
    // Key k goes to slot k - 1. IsSequence has shown that every slot gets exactly one item.
    for (auto& [key, item] : entries) items[key.AsInteger() - 1] = std::move(item);
    return Value(std::move(items));
}

// Takes a number of `least` to `most` digits off the front.
char16_t TakeCode(std::string_view& text, int base, std::ptrdiff_t least, std::size_t most) {
    const std::string_view digits = text.substr(0, most);
    std::uint16_t code = 0;
    // from_chars stops at the first character that is no digit of the base, so `\x4g` takes one
    // digit and fails the minimum of two. At most four hex or three octal digits are read, which
    // fit in 16 bits.
    const std::ptrdiff_t taken =
        std::from_chars(digits.begin(), digits.end(), code, base).ptr - digits.begin();
    if (taken < least) throw Error("an escape has too few digits");
    text.remove_prefix(taken);
    return code;
}

// Takes what follows a backslash off the front; nothing if that stands for itself.
std::optional<char16_t> TakeEscape(std::string_view& text) {
    constexpr std::string_view kLetters = "abefnrtv";
    constexpr std::string_view kControls = "\a\b\x1B\f\n\r\t\v";
    if (text.empty()) throw Error("the text ends in a backslash");
    const auto letter = static_cast<unsigned char>(text.front());
    // The first digit is part of the number, so it is not taken off beforehand. `\101` gives 65,
    // an "A"; `\777` is 511 and is cut to 255.
    if (letter >= '0' && letter <= '7') return TakeCode(text, 8, 1, 3) & 0xFF;
    // Punctuation is left at the front of the text for the caller to keep. The digits 8 and 9 pass
    // this test and end as unknown escapes.
    if (!std::isalnum(letter) && letter != '_') return std::nullopt;
    text.remove_prefix(1);
    if (letter == 'x') return TakeCode(text, 16, 2, 2);
    if (letter == 'u') return TakeCode(text, 16, 4, 4);
    // The low five bits make upper and lower case equal: `\cA` and `\ca` both give 1. Without a
    // letter after it, `c` is an unknown escape.
    if (letter == 'c' && !text.empty() && std::isalpha(static_cast<unsigned char>(text.front()))) {
        return std::exchange(text, text.substr(1)).front() & 0x1F;
    }
    const std::size_t control = kLetters.find(static_cast<char>(letter));
    if (control == std::string_view::npos)
        throw Error(fmt::format("unknown escape \\{:c}", letter));
    // The two strings run in step: `n` is at index 4 in one and the newline at index 4 in the
    // other.
    return kControls[control];
}

}  // namespace

void LuaJson::Describe(Class<LuaJson>& c) {
    c.Summary("Turns JSON text into script tables and tables into JSON text.")
        .Static("decode", &decode,
                "the table of a JSON array (keys from 1) or object, with whole numbers as "
                "integers and null as a key left unset; nil for text that does not parse or holds "
                "no array or object")
        .Static("encode", &encode,
                "the JSON of a table: an array if its keys are exactly 1 to n (an empty table "
                "too), else an object with the keys as text, sorted; a table that contains itself, "
                "or a function, raises an error")
        .Static("ParseTable", &ParseTable,
                "the plain copy that encode writes: whole numbers made integers, and every table "
                "keyed exactly 1 to n made a list; an error for anything but a table")
        .Static("ParseValue", &ParseValue,
                "ParseTable for a table; a whole number comes back as an integer, any other value "
                "as it is")
        .Static("UnEscape", &UnEscape,
                "the text with its backslash escapes (\\n, \\t, \\xXX, \\uXXXX, octal, \\cX) "
                "turned into characters and a backslash before punctuation dropped; an unknown "
                "letter raises an error");
}

Value LuaJson::decode(std::string_view text) {
    try {
        const Json json = ParseJson(text);
        // A lone number, text, boolean or null parses but is no table, so it gives nil too.
        return json.is_structured() ? FromJson(json) : Value();
    } catch (const Error&) {
        return {};
    }
}

std::string LuaJson::encode(const Value& table) { return ToText(ToJson(ParseTable(table))); }

Value LuaJson::ParseTable(const Value& table) {
    if (table.GetKind() == Kind::Table) return ParseValue(table);
    throw Error(fmt::format("argument 1: expected table, got {}", NameOf(table.GetKind())));
}

Value LuaJson::ParseValue(const Value& value) {
    std::vector<const void*> enclosing;
    return Flatten(value, enclosing);
}

// Through UTF-16, so that two escaped surrogates become one character.
std::string LuaJson::UnEscape(std::string_view text) {
    std::u16string units;
    std::size_t searchFrom = 0;
    for (std::size_t slash; (slash = text.find('\\', searchFrom)) != std::string_view::npos;) {
        AppendUtf16(text.substr(0, slash), units);
        text.remove_prefix(slash + 1);
        const std::optional<char16_t> unit = TakeEscape(text);
        if (unit) units += *unit;
        // After an escape that stands for itself, the search skips the character kept at the
        // front. Otherwise the second backslash of `\\n` would start an escape of its own; as it
        // is, the result is a backslash and an "n".
        searchFrom = unit ? 0 : 1;
    }
    AppendUtf16(text, units);
    return ToUtf8(units);
}

}  // namespace tarvo
