/*
 * Strips paired colour tags from a text and records which stretches they coloured. FindTags first
 * matches opening and closing tags with a stack; ParseRich then copies the text between the colour
 * pairs, keeping a second stack of the colours in force. Both reuse static buffers, so the tag
 * list from FindTags lasts only until its next call.
 */
#include "framework/ui/text/color_tags.h"

#include <algorithm>
#include <charconv>

#include "engine/ui/text/markup.h"

namespace tarvo {
namespace {

constexpr std::pair<std::string_view, Color> kNamedColors[] = {
    {"red", {1, 0, 0, 1}},          {"green", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},         {"yellow", ToColor({255, 235, 4, 255})},
    {"cyan", {0, 1, 1, 1}},         {"magenta", {1, 0, 1, 1}},
    {"black", Color::Black()},      {"white", Color::White()},
    {"gray", {0.5f, 0.5f, 0.5f, 1}}};

// Eight digits end in the alpha, which is how the typewriter hides what is still to come.
Color DecodeColor(std::u16string_view value) {
    // Leaves room for a hash, eight digits and two quotes, which make 11 units; anything past the
    // twelfth is ignored.
    constexpr std::size_t kLongest = 12;
    std::string plain;
    for (const char16_t unit : value.substr(0, kLongest)) {
        if (unit != u'"' && unit != u'\'') plain += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    for (const auto& [name, color] : kNamedColors) {
        if (plain == name) return color;
    }
    std::uint32_t number = 0;
    // Drops the first character without checking that it is a hash.
    const std::string_view digits = std::string_view(plain).substr(plain.empty() ? 0 : 1);
    const auto [end, failure] = std::from_chars(digits.begin(), digits.end(), number, 16);
    // A stray character, no digits at all or a number beyond 32 bits ends up black.
    if (failure != std::errc() || end != digits.end()) return Color::Black();
    // Without eight digits the colour is made opaque: "#ff8000" becomes 0xff8000ff, read below as
    // 255, 128, 0, 255.
    if (digits.size() != 8) number = number << 8 | 0xFF;
    const auto byte = [&](int shift) { return static_cast<std::uint8_t>(number >> shift); };
    return ToColor({byte(24), byte(16), byte(8), byte(0)});
}

struct Tag {
    std::size_t at;
    MarkupTag markup;
    bool isOfColorPair = false;
};

// A closing tag belongs to the nearest tag before it that is still open, whatever their names are.
// Every "<" counts in the nesting, a tag or not: "</" closes one, any other opens one.
const std::vector<Tag>& FindTags(std::u16string_view text) {
    // Marks a "<" that is no tag but still needs a closing partner. In
    // "<color=red><x></color></color>" the first "</color>" closes "<x>", and only the second
    // pairs with the red tag.
    constexpr std::size_t kNoTag = -1;
    static std::vector<Tag> tags;
    static std::vector<std::size_t> open;
    tags.clear();
    open.clear();
    for (auto at = text.find(u'<'); at != text.npos; at = text.find(u'<', at + 1)) {
        const std::optional<MarkupTag> markup = ReadTag(text.substr(at));
        const bool closes = markup ? markup->closing : text.substr(at).starts_with(u"</");
        if (markup) tags.push_back(Tag{at, *markup});
        if (!closes) {
            open.push_back(markup ? tags.size() - 1 : kNoTag);
        } else if (!open.empty()) {
            const std::size_t opened = open.back();
            open.pop_back();
            if (!markup || opened == kNoTag) continue;
            Tag& opening = tags[opened];
            // A bare "<color>" has no value, so neither it nor its closing tag is removed.
            const bool hasValue = opening.markup.length > std::u16string_view(u"<color>").size();
            tags.back().isOfColorPair = opening.isOfColorPair =
                hasValue && opening.markup.name == u"color" && markup->name == u"color";
        }
    }
    return tags;
}

}  // namespace

void ParseRich(std::u16string& text, std::vector<RichTextInfo>& ranges) {
    static std::u16string plain;
    static std::vector<Color> colors;
    plain.clear();
    ranges.clear();
    std::size_t copied = 0;
    for (const Tag& tag : FindTags(text)) {
        if (!tag.isOfColorPair) continue;
        // In "a<color=red>b<color=blue>c</color>d</color>" this gives b red, c blue and d red, at
        // 1, 2 and 3 of the stripped text. Tags that touch give a stretch of length 0.
        if (!colors.empty()) ranges.push_back({plain.size(), tag.at - copied, colors.back()});
        plain.append(text, copied, tag.at - copied);
        copied = tag.at + tag.markup.length;
        // Pairs are properly nested, so the pop always finds a colour and the stack is empty again
        // after the last tag.
        tag.markup.closing ? colors.pop_back() : colors.push_back(DecodeColor(tag.markup.value));
    }
    text = plain.append(text, copied);
}

}  // namespace tarvo
