// The tags of rich text: <b>, <i>, <size=40> and <color=#ff8000> or <color=red>, each with its
// closing tag. One that is never closed lasts to the end of the text; whatever else looks like a
// tag is ordinary text.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/color.h"
#include "engine/ui/text/font_face.h"

namespace tarvo::engine {

struct MarkupTag {
    std::u16string_view name;
    std::u16string_view value;
    bool closing = false;
    // With its brackets.
    std::size_t length = 0;
};

// The tag, of any name, with which the text begins. It looks no further than the next "<".
std::optional<MarkupTag> ReadTag(std::u16string_view text);

// The look that the tags so far give to the text that follows them.
class MarkupState {
public:
    void Reset(FontStyle style, Color32 color);
    // False, and no change, for a tag that is unknown, malformed or closes nothing.
    bool Apply(const MarkupTag& tag);

    FontStyle Style() const;
    Color32 GetColor() const { return colors_.empty() ? color_ : colors_.back(); }
    // Nothing outside every size tag.
    std::optional<int> Size() const;

private:
    FontStyle style_ = FontStyle::Normal;
    Color32 color_;
    int bold_ = 0;
    int italic_ = 0;
    std::vector<int> sizes_;
    std::vector<Color32> colors_;
};

}  // namespace tarvo::engine
