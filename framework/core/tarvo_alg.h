// The scrambler that turns the names of bundles, scripts and the platform folder into file names.
#pragma once

#include "framework/core/prelude.h"

namespace tarvo {

struct TarvoALG {
    static void Describe(Class<TarvoALG>& c);

    // Scripts may replace it; every later load uses the new one. Without a key nothing is XORed.
    static inline std::optional<std::string> KEY = "KWJ";

    static char16_t XORHex(char16_t unit, int index);

    // Each UTF-16 unit, XORed, as hexadecimal of at least two digits.
    static std::string EncodeHexString(std::string_view name);
    // Two digits at a time, so only names whose units all stayed below 0x100 come back.
    static std::string DecodeHexString(std::string_view hex);
};

}  // namespace tarvo
