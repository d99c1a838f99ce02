#include "framework/core/tarvo_alg.h"

#include <fmt/core.h>

#include <charconv>

#include "engine/base/utf.h"
#include "engine/reflect/class.h"

namespace tarvo {

void TarvoALG::Describe(Class<TarvoALG>& c) {
    c.Field("KEY", &KEY)
        .Static("XORHex", &XORHex)
        .Static("EncodeHexString", &EncodeHexString)
        .Static("DecodeHexString", &DecodeHexString);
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
