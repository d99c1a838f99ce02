#include "engine/ui/text/arabic_shaper.h"

#include <fribidi.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "engine/base/utf.h"
#include "engine/ui/text/markup.h"

namespace tarvo::engine {
namespace {

// Tags nested deeper than this are ordinary text, which bounds the cost of reopening them.
constexpr int kDeepestSpan = 16;
// FriBidi takes more than linear time over some paragraphs, so a longer one is ordered in pieces.
constexpr std::size_t kLongestPiece = 4096;

// What lies between a tag and its closing tag. Span 0 is the whole text.
struct Span {
    int parent = 0;
    int depth = 0;
    std::u16string_view name;
    std::u16string_view opening;
};

// A text without its tags: for each character, the innermost span that holds it.
struct TaggedText {
    std::vector<Span> spans{1};
    std::vector<FriBidiChar> characters;
    std::vector<int> spanOf;
};

bool IsDiacritic(char32_t c) { return (c >= 0x64B && c <= 0x65F) || c == 0x670; }

TaggedText Untag(std::u16string_view text, bool keepDiacritics, bool hinduDigits) {
    TaggedText result;
    int open = 0;
    while (!text.empty()) {
        const std::optional<MarkupTag> tag = ReadTag(text);
        const Span around = result.spans[open];
        if (tag && (tag->closing ? tag->name == around.name : around.depth < kDeepestSpan)) {
            if (!tag->closing) {
                result.spans.push_back(
                    {open, around.depth + 1, tag->name, text.substr(0, tag->length)});
            }
            open = tag->closing ? around.parent : static_cast<int>(result.spans.size()) - 1;
            text.remove_prefix(tag->length);
            continue;
        }
        char32_t character = FirstCharacter(text);
        text.remove_prefix(UnitCount(character));
        if (!keepDiacritics && IsDiacritic(character)) continue;
        if (hinduDigits && character >= '0' && character <= '9') character += 0x660 - '0';
        result.characters.push_back(character);
        result.spanOf.push_back(open);
    }
    return result;
}

// Joins the letters in place, and gives their indices as they stand from right to left.
std::vector<FriBidiStrIndex> ShapeParagraph(std::span<FriBidiChar> paragraph) {
    const auto length = static_cast<FriBidiStrIndex>(paragraph.size());
    std::vector<FriBidiCharType> types(length);
    std::vector<FriBidiBracketType> brackets(length);
    std::vector<FriBidiLevel> levels(length);
    std::vector<FriBidiArabicProp> joins(length);
    std::vector<FriBidiStrIndex> order(length);
    std::iota(order.begin(), order.end(), 0);

    fribidi_get_bidi_types(paragraph.data(), length, types.data());
    fribidi_get_bracket_types(paragraph.data(), length, types.data(), brackets.data());
    // A sentence that merely begins with a Latin name is still read from the right.
    const bool rightToLeft = std::ranges::any_of(types, [](FriBidiCharType type) {
        return FRIBIDI_IS_LETTER(type) && FRIBIDI_IS_RTL(type);
    });
    FriBidiParType direction = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                             levels.data())) {
        return order;
    }
    fribidi_get_joining_types(paragraph.data(), length, joins.data());
    fribidi_join_arabic(types.data(), length, levels.data(), joins.data());
    fribidi_shape(FRIBIDI_FLAG_SHAPE_MIRRORING | FRIBIDI_FLAGS_ARABIC, levels.data(), length,
                  joins.data(), paragraph.data());
    if (fribidi_reorder_line(0, types.data(), length, 0, direction, levels.data(), nullptr,
                             order.data())) {
        std::ranges::reverse(order);
    }
    return order;
}

// Writes characters in any order, closing and opening tags so that each is inside its own.
class TagWriter {
public:
    explicit TagWriter(const TaggedText& text) : text_(text) {}

    void Write(std::size_t index) {
        const char32_t character = text_.characters[index];
        // What a ligature leaves of its second letter.
        if (character == FRIBIDI_CHAR_FILL) return;
        MoveTo(text_.spanOf[index]);
        AppendCharacter(character, out_);
    }

    std::string Finish() {
        MoveTo(0);
        return ToUtf8(out_);
    }

private:
    void MoveTo(int target) {
        const std::vector<Span>& spans = text_.spans;
        while (open_ != target && spans[open_].depth >= spans[target].depth) {
            out_.append(u"</").append(spans[open_].name).append(u">");
            open_ = spans[open_].parent;
        }
        if (open_ == target) return;
        MoveTo(spans[target].parent);
        out_ += spans[target].opening;
        open_ = target;
    }

    const TaggedText& text_;
    std::u16string out_;
    int open_ = 0;
};

}  // namespace

std::string ShapeArabic(std::string_view text, bool keepDiacritics, bool hinduDigits) {
    const std::u16string units = ToUtf16(text);
    TaggedText tagged = Untag(units, keepDiacritics, hinduDigits);
    TagWriter writer(tagged);
    const std::span<FriBidiChar> all(tagged.characters);
    for (std::size_t start = 0; start < all.size();) {
        const auto rest = all.subspan(start, std::min(kLongestPiece, all.size() - start));
        const std::size_t length =
            std::ranges::find_if(rest, [](char32_t c) { return c == '\n' || c == '\r'; }) -
            rest.begin();
        if (length == 0) {
            writer.Write(start++);
            continue;
        }
        for (const FriBidiStrIndex i : ShapeParagraph(rest.first(length))) writer.Write(start + i);
        start += length;
    }
    return writer.Finish();
}

}  // namespace tarvo::engine
