// Prepares Arabic for a text that is laid out from left to right and then mirrored glyph by glyph.
#pragma once

#include <string>
#include <string_view>

namespace tarvo::engine {

// Gives letters their joined forms, and orders each line as the mirror needs it: from its right end
// to its left. Arabic thus stays in reading order, and wraps from top to bottom, while numbers and
// Latin words come out reversed for the mirror to turn back. Tags such as <color=red> stay whole,
// around the characters that they were around. Shape a text once only.
std::string ShapeArabic(std::string_view text, bool keepDiacritics = true,
                        bool hinduDigits = false);

}  // namespace tarvo::engine
