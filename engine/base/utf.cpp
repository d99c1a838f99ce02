/*
 * Converts between the encodings so that lone surrogates survive. Towards UTF-16 it copies each
 * valid run whole and then deals with the one bad spot behind it, until the text is used up;
 * towards UTF-8 it goes unit by unit and joins pairs.
 */
#include "engine/base/utf.h"

#include <utf8.h>

#include <cstdint>
#include <iterator>

namespace tarvo::engine {
namespace {

bool StartsWithSurrogate(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // Surrogates take the forms ED A0 80 to ED BF BF; a second byte below A0 belongs to a valid
    // character.
    return text.size() >= 3 && byte(0) == 0xED && (byte(1) & 0xE0) == 0xA0 &&
           (byte(2) & 0xC0) == 0x80;
}

}  // namespace

void AppendUtf16(std::string_view text, std::u16string& out) {
    while (!text.empty()) {
        const auto invalid = utf8::find_invalid(text.begin(), text.end());
        utf8::unchecked::utf8to16(text.begin(), invalid, std::back_inserter(out));
        text.remove_prefix(invalid - text.begin());
        if (StartsWithSurrogate(text)) {
            out += static_cast<char16_t>(utf8::unchecked::peek_next(text.begin()));
            text.remove_prefix(3);
        } else if (!text.empty()) {
            out += kReplacementCharacter;
            // One byte at a time: a character cut off after two of its three bytes gives two
            // replacements.
            text.remove_prefix(1);
        }
    }
}

void AppendUtf8(std::u16string_view units, std::string& out) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t point = units[i];
        // A surrogate without its partner falls through, and the unchecked append writes it as
        // three bytes.
        if (IsHighSurrogate(point) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            point = CombineSurrogates(units[i], units[i + 1]);
            ++i;
        }
        utf8::unchecked::append(point, std::back_inserter(out));
    }
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    AppendUtf16(text, units);
    return units;
}

std::string ToUtf8(std::u16string_view units) {
    std::string text;
    AppendUtf8(units, text);
    return text;
}

}  // namespace tarvo::engine
