// The one tag that distance-field text knows: <color=red> or <color=#ff8000>, up to </color>.
#pragma once

#include "engine/base/color.h"
#include "framework/core/prelude.h"

namespace tarvo {

struct RichTextInfo {
    std::size_t start;
    std::size_t length;
    Color color;
};

// Takes the colour tags out of the text, and gives the stretches that they colour, of which none
// overlaps another. A value that is neither a known name nor a number is black. Every other tag,
// and one that is not closed, stays as characters. Linear, however deep the tags nest.
void ParseRich(std::u16string& text, std::vector<RichTextInfo>& ranges);

}  // namespace tarvo
