// UTF-8, in which strings are kept, and UTF-16, in which text is counted and laid out. A lone
// surrogate survives both ways (as its three-byte form); any other invalid byte becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace tarvo::engine {

inline constexpr char16_t kReplacementCharacter = 0xFFFD;

constexpr bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

constexpr char32_t CombineSurrogates(char16_t high, char16_t low) {
    return 0x10000 + ((high - 0xD800u) << 10) + (low - 0xDC00u);
}

// The character with which a text, which is not empty, begins. A lone surrogate is itself.
constexpr char32_t FirstCharacter(std::u16string_view units) {
    const bool isPair = units.size() > 1 && IsHighSurrogate(units[0]) && IsLowSurrogate(units[1]);
    return isPair ? CombineSurrogates(units[0], units[1]) : units[0];
}

constexpr int UnitCount(char32_t character) { return character > 0xFFFF ? 2 : 1; }

inline void AppendCharacter(char32_t character, std::u16string& out) {
    if (UnitCount(character) == 2) {
        out += static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10));
        character = 0xDC00 + (character & 0x3FF);
    }
    out += static_cast<char16_t>(character);
}

std::u16string ToUtf16(std::string_view text);
std::string ToUtf8(std::u16string_view units);

// The same into a buffer that the caller keeps.
void AppendUtf16(std::string_view text, std::u16string& out);
void AppendUtf8(std::u16string_view units, std::string& out);

}  // namespace tarvo::engine
