/*
 * Lays out text in pixels around the rectangle's pivot, with y pointing up, and builds the glyph
 * quads. Populate finds the tags and break positions, measures the characters, breaks them into
 * lines and aligns these; Vertices makes the quads when asked, again if the font's texture has
 * changed. units_, inTag_, mayBreak_ and cells_ run in parallel, one entry for each UTF-16 unit,
 * and lines are ranges of those indices. Populate does nothing when text and settings are as
 * before.
 */
#include "engine/ui/text/text_generator.h"

#include <linebreak.h>

#include <algorithm>
#include <limits>

#include "engine/base/utf.h"
#include "engine/reflect/class.h"
#include "engine/ui/text/arabic_shaper.h"

namespace tarvo::engine {
namespace {

// A rectangle of just the preferred size must hold its text, whatever scaling has rounded off.
constexpr float kSlack = 0.05f;
constexpr int kSpacesInTab = 4;
// Texts put it where a picture goes, so it is a square in every font and wraps as a glyph does.
constexpr char32_t kIdeographicSpace = 0x3000;

bool IsLineBreak(char32_t c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }

// Control characters, joiners, direction marks and variation selectors.
bool IsInvisible(char32_t c) {
    // Tabs and line breaks are below 0x20 too, so Measure has to test for them first.
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF;
}

float FiniteOr(float value, float otherwise) { return std::isfinite(value) ? value : otherwise; }

TextSettings Sanitized(TextSettings settings) {
    if (!IsAlive(settings.font)) settings.font = nullptr;
    // Written as a negation so that NaN becomes 1, as zero and negative factors do. A NaN left in
    // the settings would also differ from itself and make Populate start again at every call.
    if (!(settings.scaleFactor > 0)) settings.scaleFactor = 1;
    settings.scaleFactor = std::min(settings.scaleFactor, 1000.0f);
    settings.lineSpacing = Clamp(FiniteOr(settings.lineSpacing, 1), -1000.0f, 1000.0f);
    for (int axis : {0, 1}) {
        settings.extents[axis] = Clamp(FiniteOr(settings.extents[axis], 0), -1e9f, 1e9f);
        settings.pivot[axis] = FiniteOr(settings.pivot[axis], 0.5f);
    }
    return settings;
}

}  // namespace

void Describe(Enum<HorizontalOverflow>& e) {
    e.Summary("Whether lines wrap at a text's width or run past it.").Values({"Wrap", "Overflow"});
}
void Describe(Enum<VerticalOverflow>& e) {
    e.Summary("Whether lines below a text's rectangle are cut off or shown.")
        .Values({"Truncate", "Overflow"});
}

void TextGenerator::Populate(std::string_view text, const TextSettings& settings) {
    TextSettings next = Sanitized(settings);
    if (text == text_ && next == settings_) return;
    // Must be worked out before settings_ is overwritten. Breaks depend on the text and on whether
    // tags are read, so a new size or colour keeps them.
    const bool sameBreaks = text == text_ && next.richText == settings_.richText;
    settings_ = std::move(next);
    // Makes the next call of Vertices rebuild the quads even if the texture is unchanged.
    verticesVersion_.reset();
    if (!sameBreaks) {
        text_ = text;
        FindBreaks();
    }
    lines_.clear();
    size_ = {};
    // Without a font there are no lines, and the queries below return empty results.
    if (!settings_.font) return;
    fontSizeUsed_ = settings_.bestFit ? BestFitSize() : settings_.fontSize;
    // Needed after best fit too, because cells_ and lines_ still hold the last size tried, which
    // may have been too large.
    LayOut(fontSizeUsed_);
    if (settings_.forMirroring) RestackReversedParagraphs();
    Align();
}

float TextGenerator::PreferredWidth(std::string_view text, TextSettings settings) {
    // Without wrapping, the widest line between the text's own line breaks gives the width.
    settings.horizontalOverflow = HorizontalOverflow::Overflow;
    PreferredHeight(text, std::move(settings));
    return size_.x;
}

float TextGenerator::PreferredHeight(std::string_view text, TextSettings settings) {
    // Truncated lines would be missing from the height, and best fit would shrink the size to be
    // measured.
    settings.verticalOverflow = VerticalOverflow::Overflow;
    settings.bestFit = false;
    Populate(text, settings);
    return size_.y;
}

// A tag in the middle of a word is no reason to break it, so the rules see the text without tags.
void TextGenerator::FindBreaks() {
    units_.clear();
    AppendUtf16(text_, units_);
    plain_.clear();
    inTag_.assign(units_.size(), false);
    // The style and colour don't matter here, as Apply accepts or refuses a tag regardless of
    // them.
    markup_.Reset({}, {});
    for (std::size_t i = 0; i < units_.size();) {
        const auto tag = ReadTag(std::u16string_view(units_).substr(i));
        // Apply has the last word: a "</b>" that closes nothing stays in the text as ordinary
        // characters.
        if (settings_.richText && tag && markup_.Apply(*tag)) {
            std::fill_n(inTag_.begin() + i, tag->length, true);
            i += tag->length;
        } else {
            plain_ += units_[i++];
        }
    }

    [[maybe_unused]] static const bool ready = (init_linebreak(), true);
    plainBreaks_.assign(plain_.size(), LINEBREAK_NOBREAK);
    if (!plain_.empty()) {
        set_linebreaks_utf16(reinterpret_cast<const utf16_t*>(plain_.data()), plain_.size(),
                             nullptr, plainBreaks_.data());
    }
    mayBreak_.assign(units_.size(), false);
    for (std::size_t i = 0, next = 0; i < units_.size(); ++i) {
        // Covers required and allowed breaks, both meaning after this unit. In "a <b>b</b>" the
        // rules see "a b", and the chance after the space goes to index 1; units inside tags get
        // none.
        if (!inTag_[i]) mayBreak_[i] = plainBreaks_[next++] <= LINEBREAK_ALLOWBREAK;
    }
}

int TextGenerator::BestFitSize() {
    int fits = Clamp(settings_.bestFitMinSize, 1, TextSettings::kLargestSize);
    // One past the largest size, so that this size can be tried as well. The clamp to fits copes
    // with a maximum below the minimum.
    int tooLarge = Clamp(settings_.bestFitMaxSize, fits, TextSettings::kLargestSize) + 1;
    // Halves the gap between a size taken to fit and one taken not to. From 10 to 40, with 30 the
    // largest that fits, it tries 25, 33, 29, 31 and 30. The minimum is never tried, and is
    // returned even if the text overflows at it.
    while (tooLarge - fits > 1) {
        const int size = (fits + tooLarge) / 2;
        (LayOut(size) ? fits : tooLarge) = size;
    }
    return fits;
}

// True if the whole text lies inside the rectangle.
bool TextGenerator::LayOut(int fontSize) {
    Measure(fontSize);
    lines_.clear();
    size_ = {};
    const Vector2 room = Room() + kSlack;
    const bool wraps = settings_.horizontalOverflow == HorizontalOverflow::Wrap;
    const bool truncates = settings_.verticalOverflow == VerticalOverflow::Truncate;
    float depth = 0;
    for (int start = 0;;) {
        TextLine line = BreakLine(start, wraps ? room.x : std::numeric_limits<float>::infinity());
        MeasureLine(line, PixelSize(fontSize));
        // The lines placed so far stay, which is how truncated text is shown; best fit takes the
        // result as too large.
        if (truncates && depth + line.height > room.y) return false;
        line.origin.y = -depth;
        lines_.push_back(line);
        size_ = glm::max(size_, Vector2(line.width, depth + line.height));
        // Spacing changes the step to the next line, not a line's own height: two lines of 20 at
        // spacing 1.5 start at 0 and 30 and are 50 high. Rounding keeps the lines whole pixels
        // apart.
        depth += std::round(line.height * settings_.lineSpacing);
        start = line.end;
        // A line break at the very end opens one more, empty, line.
        const bool endsWithBreak = start > line.start && cells_[start - 1].role == Role::LineBreak;
        if (start == UnitCount() && !endsWithBreak) return size_.x <= room.x && size_.y <= room.y;
    }
}

void TextGenerator::Measure(int fontSize) {
    cells_.assign(units_.size(), {});
    markup_.Reset(settings_.fontStyle, ToColor32(settings_.color));
    for (std::size_t i = 0; i < units_.size();) {
        const std::u16string_view rest = std::u16string_view(units_).substr(i);
        if (inTag_[i]) {
            // FindBreaks set these marks where ReadTag had succeeded, and i moves past whole tags,
            // so there is a tag to read here.
            const MarkupTag tag = *ReadTag(rest);
            markup_.Apply(tag);
            i += tag.length;
            continue;
        }
        Cell& cell = cells_[i];
        const char32_t character = FirstCharacter(rest);
        // The qualifier is needed because the member UnitCount hides the free function. The second
        // half of a surrogate pair keeps its default cell.
        i += engine::UnitCount(character);
        // A size tag wins over the size given, so best fit doesn't shrink the words inside it.
        cell = {character, Role::Glyph, markup_.Style(), markup_.GetColor(),
                PixelSize(markup_.Size().value_or(fontSize))};
        if (IsLineBreak(character)) {
            // The "\n" of the pair ends the line; if both did, an empty line would follow.
            cell.role = rest.starts_with(u"\r\n") ? Role::Silent : Role::LineBreak;
        } else if (character == ' ' || character == '\t') {
            cell.role = Role::Blank;
            cell.advance = settings_.font->Advance(' ', cell.pixelSize, cell.style) *
                           (character == ' ' ? 1 : kSpacesInTab);
        } else if (IsInvisible(character)) {
            cell.role = Role::Silent;
        } else if (character == kIdeographicSpace) {
            // It keeps the glyph role, so unlike a blank it counts towards the line's width and
            // can wrap.
            cell.advance = static_cast<float>(cell.pixelSize);
        } else {
            cell.advance = settings_.font->Advance(character, cell.pixelSize, cell.style);
        }
    }
}

// Blanks may hang over the edge. A word that is wider than a whole line is broken anywhere, and a
// line always takes at least one glyph.
TextLine TextGenerator::BreakLine(int start, float room) const {
    TextLine line{.start = start};
    std::optional<TextLine> atLastChance;
    float pen = 0;
    for (line.end = start; line.end < UnitCount();) {
        const Cell& cell = cells_[line.end];
        // A mark of no width stays with the glyph before it, and pen > 0 lets the first glyph in
        // however wide it is. With glyphs and blanks of 10 and a room of 50, "aaa bbb" overflows
        // at the second "b" and goes back to the chance after the blank: end 4, width 30.
        if (cell.role == Role::Glyph && cell.advance > 0 && pen > 0 && pen + cell.advance > room) {
            return atLastChance.value_or(line);
        }
        pen += cell.advance;
        if (cell.role == Role::Glyph) line.width = pen;
        // The end moves on before the copy is made, so the saved line includes this unit, while
        // its width still leaves out trailing blanks.
        if (mayBreak_[line.end++] && pen > 0) atLastChance = line;
        if (cell.role == Role::LineBreak) break;
    }
    return line;
}

void TextGenerator::MeasureLine(TextLine& line, int emptySize) const {
    int largest = 0;
    // The largest size on a line sets its height. An empty line has no cells and uses the size of
    // the text around it.
    for (int i = line.start; i < line.end; ++i) largest = std::max(largest, cells_[i].pixelSize);
    const LineMetrics metrics = settings_.font->Metrics(largest > 0 ? largest : emptySize);
    line.ascent = metrics.ascent;
    line.height = metrics.height;
}

// The shaper has turned a paragraph without Arabic wholly around, so its last line is read first.
void TextGenerator::RestackReversedParagraphs() {
    const auto endsParagraph = [this](const TextLine& line) {
        return line.end == line.start || cells_[line.end - 1].role == Role::LineBreak;
    };
    for (auto first = lines_.begin(); first != lines_.end();) {
        // Stopping one short of the end makes the final line the answer if none ends a paragraph,
        // as with truncated text.
        const auto last = std::find_if(first, lines_.end() - 1, endsParagraph);
        const bool reversed =
            std::none_of(cells_.begin() + first->start, cells_.begin() + last->end,
                         [](const Cell& cell) { return IsRightToLeftLetter(cell.character); });
        // Mirrors the lines within the paragraph's own height. Three lines of 20 at 0, -20 and -40
        // give -60, so the first moves to -60 - 0 + 20 = -40, the second stays and the third goes
        // to 0.
        const float topPlusBottom = first->origin.y + last->origin.y - last->height;
        for (; first <= last; ++first) {
            if (reversed) first->origin.y = topPlusBottom - first->origin.y + first->height;
        }
    }
}

// Offsets from the corner are whole pixels, so that one shift puts every glyph on the pixel grid.
void TextGenerator::Align() {
    const Vector2 room = Room();
    const Vector2 share = PivotOf(settings_.alignment);
    // The top left corner as seen from the pivot: for a room of 200 by 100 with its pivot in the
    // middle, (-100, 50).
    const Vector2 topLeft = room * (Vector2(0, 1) - settings_.pivot);
    // For a text 60 high in a room of 100, a share of 0.5 gives a drop of 20. A text taller than
    // the room gets a negative drop and rises above the top.
    const float drop = std::round((room.y - size_.y) * (1 - share.y));
    for (TextLine& line : lines_) {
        line.origin += topLeft + Vector2(std::round((room.x - line.width) * share.x), -drop);
    }
}

std::span<const GlyphVertex> TextGenerator::Vertices() {
    if (!settings_.font) return {};
    // The atlas may grow under the glyphs that have been placed already.
    while (verticesVersion_ != settings_.font->TextureVersion()) {
        // Noted before the glyphs are fetched. If fetching one changes the texture, the versions
        // differ at the end and the pass is repeated, since earlier coordinates no longer hold.
        verticesVersion_ = settings_.font->TextureVersion();
        vertices_.clear();
        for (const TextLine& line : lines_) {
            // A line's origin is its top left corner; glyphs are placed from the baseline.
            Vector2 pen = line.origin - Vector2(0, line.ascent);
            for (int i = line.start; i < line.end; ++i) {
                AddQuad(cells_[i], pen);
                pen.x += cells_[i].advance;
            }
        }
    }
    return vertices_;
}

void TextGenerator::AddQuad(const Cell& cell, Vector2 pen) {
    Glyph glyph;
    if (cell.role == Role::Glyph && cell.character != kIdeographicSpace) {
        glyph = settings_.font->GetGlyph(cell.character, cell.pixelSize, cell.style);
        // Swaps the gaps on either side of the glyph: with an advance of 10, a box from 1 to 7
        // moves to 3 to 9.
        if (settings_.forMirroring) glyph.box.x = glyph.advance - glyph.box.XMax();
    }
    // Blanks and silent cells get four vertices too, so the quad of unit i starts at vertex 4 * i.
    // The corners run clockwise from the top left, as AddGlyphs collects them.
    for (const Vector2& corner : {Vector2(0, 1), Vector2(1, 1), Vector2(1, 0), Vector2(0, 0)}) {
        vertices_.push_back({pen + glyph.box.Min() + glyph.box.Size() * corner,
                             glyph.uv.Min() + glyph.uv.Size() * corner, cell.color});
    }
}

Rect TextGenerator::CaretAt(int index) const {
    if (lines_.empty()) return {};
    index = Clamp(index, 0, VisibleCount());
    // The last line that starts at or before the index. The first starts at 0, so there is one.
    // With starts 0, 5 and 9, index 5 belongs to the second line, not to the end of the first.
    const TextLine& line =
        *std::prev(std::ranges::upper_bound(lines_, index, {}, &TextLine::start));
    float x = line.origin.x;
    for (int i = line.start; i < index; ++i) x += cells_[i].advance;
    return {x, line.origin.y - line.height, 0, line.height};
}

int TextGenerator::IndexAt(Vector2 point) const {
    if (lines_.empty()) return 0;
    // A point above the text falls to the first line and one below it to the last, as the search
    // stops one short of the end.
    const auto line = std::find_if(lines_.begin(), lines_.end() - 1, [&](const TextLine& l) {
        return point.y >= l.origin.y - l.height;
    });
    float x = line->origin.x;
    for (int i = line->start; i < line->end; ++i) {
        const Cell& cell = cells_[i];
        // Past the end of such a line the caret goes before the line break, not after it.
        if (cell.role == Role::LineBreak) return i;
        // The nearer edge wins: for a glyph from 20 to 30, a point at 24 gives its own index and
        // one at 26 goes on to the next.
        if (cell.advance > 0 && point.x < x + cell.advance / 2) return i;
        x += cell.advance;
    }
    return line->end;
}

int TextGenerator::PixelSize(int fontSize) const {
    // Size 14 at a scale of 1.5 is 21 pixels. Zero and negative sizes, which a caller or a tag may
    // give, become 1.
    return Clamp(RoundToInt(fontSize * settings_.scaleFactor), 1, TextSettings::kLargestSize);
}

}  // namespace tarvo::engine
