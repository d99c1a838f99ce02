#include "framework/core/tarvo_alg.h"

#include <fmt/core.h>

#include <charconv>

#include "engine/base/utf.h"
#include "engine/reflect/class.h"

namespace tarvo {

void TarvoALG::Describe(Class<TarvoALG>& c) {
    c.Summary(
         "The scrambler that turns the names of bundles, scripts and the platform folder into "
         "file names: each UTF-16 unit is XORed with a repeating key and written in hexadecimal.")
        .Field("KEY", &KEY,
               "the key, \"KWJ\" at first; a new one counts for every later load, and nil or an "
               "empty key leaves the units as they are")
        .Static("XORHex", &XORHex,
                "a UTF-16 unit XORed with the key's unit at (index mod the key's length); the "
                "index is 0-based, and a negative one raises an error")
        .Static("EncodeHexString", &EncodeHexString,
                "the file name of a name: each UTF-16 unit, XORed at its 0-based place, as "
                "lower-case hexadecimal of at least two digits")
        .Static("DecodeHexString", &DecodeHexString,
                "the name back from pairs of hexadecimal digits; right only where every XORed "
                "unit stayed below 0x100, and an error for anything but pairs of digits");
}

char16_t TarvoALG::XORHex(char16_t unit, int index) {
    if (index < 0) throw Error("the index is negative");
    const std::u16string key = ToUtf16(KEY.value_or(""));
    return key.empty() ? unit : unit ^ key[index % key.size()];
}

std::string TarvoALG::EncodeHexString(std::string_view name) {
    std::string hex;
    int index = 0;
    for (const char16_t unit : ToUtf16(name)) hex += fmt::format("{:02x}", +XORHex(unit, index++));
    return hex;
}

std::string TarvoALG::DecodeHexString(std::string_view hex) {
    std::u16string name;
    for (std::size_t at = 0; at < hex.size(); at += 2) {
        const std::string_view pair = hex.substr(at, 2);
        std::uint8_t value = 0;
        if (std::from_chars(pair.begin(), pair.end(), value, 16).ptr - pair.begin() != 2) {
            throw Error(fmt::format("\"{}\" is not pairs of hexadecimal digits", hex));
        }
        name += XORHex(value, static_cast<int>(name.size()));
    }
    return ToUtf8(name);
}

}  // namespace tarvo
