// Everything, apart from the text itself, that decides how a text is laid out.
#pragma once

#include "engine/ui/alignment.h"
#include "engine/ui/text/font.h"

namespace tarvo::engine {

enum class HorizontalOverflow { Wrap, Overflow };
enum class VerticalOverflow { Truncate, Overflow };
void Describe(Enum<HorizontalOverflow>& e);
void Describe(Enum<VerticalOverflow>& e);

struct TextSettings {
    // Font sizes beyond it, in pixels, count as it.
    static constexpr int kLargestSize = 2048;

    std::shared_ptr<Font> font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    Color color = Color::White();
    // A multiple of the font's line height.
    float lineSpacing = 1;
    bool richText = true;
    Alignment alignment = Alignment::UpperLeft;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;

    // Instead of `fontSize`, the largest of these sizes at which the whole text fits.
    bool bestFit = false;
    int bestFitMinSize = 10;
    int bestFitMaxSize = 40;

    // The rectangle's size, in the units of the font sizes, and where in it the origin is.
    Vector2 extents;
    Vector2 pivot{0.5f};
    // Pixels to a unit. Whatever comes out of a generator is in pixels.
    float scaleFactor = 1;

    // For a text whose glyph boxes will be mirrored afterwards: each glyph's side bearings change
    // places beforehand, so that joined letters still meet and marks sit on their letters.
    bool forMirroring = false;

    bool operator==(const TextSettings&) const = default;
};

}  // namespace tarvo::engine
