// Lays a text out into lines and glyph quads, in time linear in its length. It keeps its buffers,
// so that once warm it allocates nothing, and its result, so that asking again costs a comparison.
//
// Indices count UTF-16 units, those of tags included, and unit i owns quad i. A unit that shows
// nothing (a blank, a tag, the second half of a pair) has a quad without area, on the baseline
// where the pen stands. Lengths are pixels; positions count from the pivot, with y upwards.
#pragma once

#include <span>
#include <string>

#include "engine/ui/text/markup.h"
#include "engine/ui/text/text_settings.h"

namespace tarvo::engine {

struct GlyphVertex {
    Vector2 position;
    Vector2 uv;
    Color32 color;
};

struct TextLine {
    // Its units are those from `start` up to, and without, `end`.
    int start = 0;
    int end = 0;
    // Without the blanks at its end.
    float width = 0;
    float ascent = 0;
    float height = 0;
    // Its top left corner.
    Vector2 origin;
};

class TextGenerator {
public:
    // Without a font there are no lines.
    void Populate(std::string_view text, const TextSettings& settings);

    // These two lay the text out without a limit in that direction, at `fontSize`.
    float PreferredWidth(std::string_view text, TextSettings settings);
    float PreferredHeight(std::string_view text, TextSettings settings);

    // Those that are shown: truncation drops every line that is not wholly inside the rectangle.
    std::span<const TextLine> Lines() const { return lines_; }
    int LineCount() const { return static_cast<int>(lines_.size()); }
    // The units of the whole text, and those on the lines that are shown.
    int UnitCount() const { return static_cast<int>(units_.size()); }
    int VisibleCount() const { return lines_.empty() ? 0 : lines_.back().end; }
    // The size that best fit chose, or else the one that was asked for.
    int FontSizeUsed() const { return fontSizeUsed_; }

    // Four for each visible unit: top left, top right, bottom right, bottom left. Glyphs are drawn
    // into the atlas only now, so that trying sizes out does not fill it.
    std::span<const GlyphVertex> Vertices();

    // The place before a unit, or after the last: a rectangle without width, as high as its line.
    Rect CaretAt(int index) const;
    // The index of the place nearest to a point.
    int IndexAt(Vector2 point) const;

private:
    enum class Role : std::uint8_t { Glyph, Blank, LineBreak, Silent };

    struct Cell {
        char32_t character = 0;
        Role role = Role::Silent;
        FontStyle style = FontStyle::Normal;
        Color32 color;
        int pixelSize = 0;
        float advance = 0;
    };

    void FindBreaks();
    int BestFitSize();
    bool LayOut(int fontSize);
    void Measure(int fontSize);
    TextLine BreakLine(int start, float room) const;
    void MeasureLine(TextLine& line, int emptySize) const;
    void Align();
    void AddQuad(const Cell& cell, Vector2 pen);
    int PixelSize(int fontSize) const;
    Vector2 Room() const { return settings_.extents * settings_.scaleFactor; }

    std::string text_;
    TextSettings settings_;
    std::u16string units_;
    // What is left of the text without its tags, and whether a line may end after each unit of it.
    std::u16string plain_;
    std::string plainBreaks_;
    // For each unit: whether it belongs to a tag, and whether a line may end after it.
    std::vector<bool> inTag_;
    std::vector<bool> mayBreak_;
    MarkupState markup_;
    std::vector<Cell> cells_;
    std::vector<TextLine> lines_;
    Vector2 size_;
    int fontSizeUsed_ = 0;

    std::vector<GlyphVertex> vertices_;
    // The font's texture version that the vertices are good for.
    std::optional<std::uint32_t> verticesVersion_;
};

}  // namespace tarvo::engine
