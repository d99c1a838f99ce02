/*
 * Replaces emoji in UTF-8 text with picture markers or asterisks. The text is converted to UTF-16,
 * since the tables and marker names work in units, and Rewrite walks it from the front, asking at
 * each position how many units form an emoji. PictureLength answers for emoji with pictures,
 * IS_EMOJI for emoji in general. EncodeEmoji tries the first and then the second; FinalFormatEmoji
 * uses only the second.
 */
#include "framework/ui/text/emoji_decoder.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/base/utf.h"
#include "engine/reflect/class.h"
#include "framework/ui/text/rich_text.h"

namespace tarvo {
namespace {

// Both ends are included.
struct Range {
    // A table of these must be ascending and free of overlaps, because IS_IN searches it by
    // halves.
    char32_t first;
    char32_t last;
};

// The emoji that have pictures, by how many units they take: single ones, supplementary code points
// (beside the keycaps), and the flags of ten countries.
constexpr Range code1[] = {
    {0x00A9, 0x00A9}, {0x00AE, 0x00AE}, {0x203C, 0x203C}, {0x2049, 0x2049}, {0x2122, 0x2122},
    {0x2139, 0x2139}, {0x2194, 0x2199}, {0x21A9, 0x21AA}, {0x231A, 0x231B}, {0x23E9, 0x23EC},
    {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x24C2, 0x24C2}, {0x25AA, 0x25AB}, {0x25B6, 0x25B6},
    {0x25C0, 0x25C0}, {0x25FB, 0x25FE}, {0x2600, 0x2601}, {0x260E, 0x260E}, {0x2611, 0x2611},
    {0x2614, 0x2615}, {0x261D, 0x261D}, {0x263A, 0x263A}, {0x2648, 0x2653}, {0x2660, 0x2660},
    {0x2663, 0x2663}, {0x2665, 0x2666}, {0x2668, 0x2668}, {0x267B, 0x267B}, {0x267F, 0x267F},
    {0x2693, 0x2693}, {0x26A0, 0x26A1}, {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5},
    {0x26CE, 0x26CE}, {0x26D4, 0x26D4}, {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5},
    {0x26FA, 0x26FA}, {0x26FD, 0x26FD}, {0x2702, 0x2702}, {0x2705, 0x2705}, {0x2708, 0x270C},
    {0x270F, 0x270F}, {0x2712, 0x2712}, {0x2714, 0x2714}, {0x2716, 0x2716}, {0x2728, 0x2728},
    {0x2733, 0x2734}, {0x2744, 0x2744}, {0x2747, 0x2747}, {0x274C, 0x274C}, {0x274E, 0x274E},
    {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2764, 0x2764}, {0x2795, 0x2797}, {0x27A1, 0x27A1},
    {0x27B0, 0x27B0}, {0x27BF, 0x27BF}, {0x2934, 0x2935}, {0x2B05, 0x2B07}, {0x2B1B, 0x2B1C},
    {0x2B50, 0x2B50}, {0x2B55, 0x2B55}, {0x3030, 0x3030}, {0x303D, 0x303D}, {0x3297, 0x3297},
    {0x3299, 0x3299}};
constexpr Range code2[] = {
    {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F170, 0x1F171}, {0x1F17E, 0x1F17F},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F201, 0x1F202}, {0x1F21A, 0x1F21A},
    {0x1F22F, 0x1F22F}, {0x1F232, 0x1F23A}, {0x1F250, 0x1F251}, {0x1F300, 0x1F320},
    {0x1F330, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F380, 0x1F393}, {0x1F3A0, 0x1F3C4},
    {0x1F3C6, 0x1F3CA}, {0x1F3E0, 0x1F3F0}, {0x1F400, 0x1F43E}, {0x1F440, 0x1F440},
    {0x1F442, 0x1F4F7}, {0x1F4F9, 0x1F4FC}, {0x1F500, 0x1F53D}, {0x1F550, 0x1F567},
    {0x1F5FB, 0x1F640}, {0x1F645, 0x1F64F}, {0x1F680, 0x1F6C5}};
// Each flag is two supplementary code points, hence four units.
constexpr std::u16string_view code4[] = {u"🇨🇳", u"🇩🇪", u"🇪🇸", u"🇫🇷", u"🇬🇧",
                                         u"🇮🇹", u"🇯🇵", u"🇰🇷", u"🇷🇺", u"🇺🇸"};

// The single units that count as emoji, with a picture or without.
constexpr Range kEmojiSet[] = {
    {0x00A9, 0x00A9}, {0x00AE, 0x00AE}, {0x203C, 0x203C}, {0x2049, 0x2049}, {0x2122, 0x2122},
    {0x2139, 0x2139}, {0x2194, 0x2199}, {0x21A9, 0x21AA}, {0x231A, 0x231B}, {0x2328, 0x2328},
    {0x23CF, 0x23CF}, {0x23E9, 0x23F3}, {0x23F8, 0x23FA}, {0x25AA, 0x25AB}, {0x25B6, 0x25B6},
    {0x25C0, 0x25C0}, {0x25FB, 0x25FE}, {0x2600, 0x2604}, {0x260E, 0x260E}, {0x2611, 0x2611},
    {0x2614, 0x2615}, {0x2618, 0x2618}, {0x261D, 0x261D}, {0x2620, 0x2620}, {0x2622, 0x2623},
    {0x2626, 0x2626}, {0x262A, 0x262A}, {0x262E, 0x262F}, {0x2638, 0x263A}, {0x2648, 0x2653},
    {0x2660, 0x2660}, {0x2663, 0x2663}, {0x2665, 0x2666}, {0x2668, 0x2668}, {0x267B, 0x267B},
    {0x267F, 0x267F}, {0x2692, 0x2694}, {0x2696, 0x2697}, {0x2699, 0x2699}, {0x269B, 0x269C},
    {0x26A0, 0x26A1}, {0x26AA, 0x26AB}, {0x26B0, 0x26B1}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5},
    {0x26C8, 0x26C8}, {0x26CE, 0x26CF}, {0x26D1, 0x26D1}, {0x26D3, 0x26D4}, {0x26E9, 0x26EA},
    {0x26F0, 0x26F5}, {0x26F7, 0x26FA}, {0x26FD, 0x26FD}, {0x2702, 0x2702}, {0x2705, 0x2705},
    {0x2708, 0x270D}, {0x270F, 0x270F}, {0x2712, 0x2712}, {0x2714, 0x2714}, {0x2716, 0x2716},
    {0x271D, 0x271D}, {0x2721, 0x2721}, {0x2728, 0x2728}, {0x2733, 0x2734}, {0x2744, 0x2744},
    {0x2747, 0x2747}, {0x274C, 0x274C}, {0x274E, 0x274E}, {0x2753, 0x2755}, {0x2757, 0x2757},
    {0x2763, 0x2764}, {0x2795, 0x2797}, {0x27A1, 0x27A1}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
    {0x2934, 0x2935}, {0x2B05, 0x2B07}, {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
    {0x3030, 0x3030}, {0x303D, 0x303D}, {0x3297, 0x3297}, {0x3299, 0x3299}};

// The combining keycap, which follows the character that it encloses.
constexpr char16_t kKeycap = 0x20E3;

// Adds one for each range because both ends count: 0x2194 to 0x2199 is 6 code points.
constexpr int CountOf(std::span<const Range> ranges) {
    int count = 0;
    for (const Range& range : ranges) count += static_cast<int>(range.last - range.first) + 1;
    return count;
}
// Catches a slip in editing the tables; a deliberate change to one has to update its total here.
static_assert(CountOf(code1) == 117 && CountOf(code2) == 707 && CountOf(kEmojiSet) == 163);

// Finds the first range that ends at or after the point, then checks that it has begun. In code1,
// 0x2195 lands in 0x2194..0x2199 and is found; 0x219A lands on 0x21A9..0x21AA, which starts later,
// so it is not.
bool IS_IN(char32_t point, std::span<const Range> ranges) {
    const auto range = std::ranges::lower_bound(ranges, point, {}, &Range::last);
    return range != ranges.end() && range->first <= point;
}

// These two give the length of what the text begins with, or 0.
std::size_t IS_EMOJI(std::u16string_view text) {
    // The text must not be empty here or in PictureLength, as both read the first unit at once;
    // their callers loop only while something is left.
    const char16_t next = text.size() > 1 ? text[1] : 0;
    // Whatever single unit stands before a keycap counts as an emoji with it. Otherwise the bool
    // from the table becomes a length of 1 or 0.
    if (!IsHighSurrogate(text[0])) return next == kKeycap ? 2 : IS_IN(text[0], kEmojiSet);
    const char32_t point = CombineSurrogates(text[0], next);
    // A broad block test, wider than code2, so supplementary emoji without a picture are caught
    // too.
    return point >= 0x1D000 && point <= 0x1F9FF ? 2 : 0;
}

std::size_t PictureLength(std::u16string_view text) {
    const char16_t first = text[0];
    const char16_t next = text.size() > 1 ? text[1] : 0;
    // Tested before the keycap, so a unit from code1 is taken alone even if a keycap follows it.
    if (IS_IN(first, code1)) return 1;
    if (next == kKeycap && (first == u'#' || (first >= u'0' && first <= u'9'))) return 2;
    if (IsHighSurrogate(first) && IsLowSurrogate(next) &&
        IS_IN(CombineSurrogates(first, next), code2))
        return 2;
    // Flags get this far because their code points are not in code2. Near the end of the text the
    // substring is shorter than four units and matches none.
    return std::ranges::count(code4, text.substr(0, 4)) > 0 ? 4 : 0;
}

// Writes four lowercase hex digits for each unit with nothing between them, so "#" with a keycap
// becomes "002320e3". The unary plus makes the unit an int, which fmt prints as a number.
std::u16string EncodeName(std::u16string_view units) {
    std::string name;
    for (const char16_t unit : units) name += fmt::format("{:04x}", +unit);
    return ToUtf16(name);
}

// Each step consumes one emoji or one ordinary unit, and the picture test goes first so that a
// known emoji is not reduced to an asterisk.
std::string Rewrite(std::string_view text, bool withPictures) {
    const std::u16string units = ToUtf16(text);
    std::u16string out;
    for (std::u16string_view rest = units; !rest.empty();) {
        std::size_t taken = withPictures ? PictureLength(rest) : 0;
        if (taken > 0) {
            out += RichText::CHAR + EncodeName(rest.substr(0, taken)) + RichText::CHAR;
        } else {
            taken = IS_EMOJI(rest);
            // A flag without a picture becomes "**", as IS_EMOJI sees its two code points one
            // after the other.
            out += taken > 0 ? u'*' : rest[0];
        }
        // An ordinary unit has length 0 and must still be stepped over, or the loop would not end.
        // The upper bound keeps the cut within what is left.
        rest.remove_prefix(Clamp<std::size_t>(taken, 1, rest.size()));
    }
    return ToUtf8(out);
}

}  // namespace

std::shared_ptr<EmojiDecoder> EmojiDecoder::instance = std::make_shared<EmojiDecoder>();

void EmojiDecoder::Describe(Class<EmojiDecoder>& c) {
    c.Summary(
         "Turns the emoji that the game has pictures for into RichText's picture markers, named "
         "after their UTF-16 units, and all others into \"*\"; no font here draws emoji.")
        .Constructor<>("a decoder; all of them decode alike")
        .Field("instance", &instance, "the shared decoder")
        .Field("CHAR", &RichText::CHAR, "the UTF-16 unit of the picture marker, 0x2259 (\"≙\")")
        .Method("EncodeEmoji", &EmojiDecoder::EncodeEmoji,
                "a text with each known emoji as a picture marker and every other as \"*\": "
                "\"ok😀\" becomes \"ok≙d83dde00≙\"")
        .Static("ContainsEmoji", &ContainsEmoji, "whether a text holds any emoji")
        .Static("FinalFormatEmoji", &FinalFormatEmoji,
                "a text with every emoji, known or not, as \"*\"");
}

std::string EmojiDecoder::EncodeEmoji(std::string_view org) const { return Rewrite(org, true); }

// Applies the same test as FinalFormatEmoji, so a digit alone is no emoji but a digit with a
// keycap is. Moving one unit at a time is enough, since the first hit ends the search.
bool EmojiDecoder::ContainsEmoji(std::string_view s) {
    const std::u16string units = ToUtf16(s);
    for (std::u16string_view rest = units; !rest.empty(); rest.remove_prefix(1)) {
        if (IS_EMOJI(rest) > 0) return true;
    }
    return false;
}

// Here even emoji with pictures lose them: a flag that EncodeEmoji turns into one marker comes out
// as "**".
std::string EmojiDecoder::FinalFormatEmoji(std::string_view s) { return Rewrite(s, false); }

}  // namespace tarvo
