/*
 * Reads the tags of rich text and tracks the look they give. ReadTag splits a tag into views of
 * the caller's text without judging its name; MarkupState::Apply decides whether it means anything
 * and updates the state. Bold and italic are depths, size and colour are stacks, and the four are
 * independent, so tags of different kinds may overlap without being nested.
 */
#include "engine/ui/text/markup.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace tarvo::engine {
namespace {

constexpr std::pair<std::u16string_view, Color32> kColorNames[] = {
    {u"black", {0, 0, 0, 255}},      {u"white", {255, 255, 255, 255}},
    {u"gray", {128, 128, 128, 255}}, {u"grey", {128, 128, 128, 255}},
    {u"red", {255, 0, 0, 255}},      {u"green", {0, 255, 0, 255}},
    {u"blue", {0, 0, 255, 255}},     {u"yellow", {255, 235, 4, 255}},
    {u"cyan", {0, 255, 255, 255}},   {u"magenta", {255, 0, 255, 255}},
    {u"orange", {255, 165, 0, 255}}, {u"purple", {128, 0, 128, 255}},
    {u"brown", {165, 42, 42, 255}}};

// The whole of the digits must be a number: an empty string, a sign or "40px" gives nothing. At
// most eight digits, in base 10 or 16, cannot overflow 32 bits, and eight decimal ones also fit
// the int that a size is stored in.
std::optional<std::uint32_t> ParseNumber(std::u16string_view digits, int base) {
    std::array<char, 8> ascii{};
    if (digits.size() > ascii.size()) return std::nullopt;
    // Units outside ASCII become "?", which from_chars rejects, instead of being cut down to some
    // valid digit.
    char* const end = std::ranges::transform(digits, ascii.data(), [](char16_t unit) {
                          return unit < 128 ? static_cast<char>(unit) : '?';
                      }).out;
    std::uint32_t number = 0;
    const auto [rest, failure] = std::from_chars(ascii.data(), end, number, base);
    return failure == std::errc() && rest == end ? std::optional(number) : std::nullopt;
}

// A name, or "#" and one or two digits for each of three or four channels.
std::optional<Color32> ParseColor(std::u16string_view value) {
    for (const auto& [name, color] : kColorNames) {
        if (value == name) return color;
    }
    if (!value.starts_with(u'#')) return std::nullopt;
    value.remove_prefix(1);
    // Five or more digits are read in pairs, so a length of 5 or 7 fails the check below, as an
    // empty one does.
    const std::size_t digits = value.size() > 4 ? 2 : 1;
    if (value.size() != 3 * digits && value.size() != 4 * digits) return std::nullopt;
    std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
    for (std::size_t i = 0; i * digits < value.size(); ++i) {
        const auto channel = ParseNumber(value.substr(i * digits, digits), 16);
        if (!channel) return std::nullopt;
        // Times 17 doubles a digit: "#f80" gives 255, 136 and 0, and the alpha keeps its 255.
        channels[i] = static_cast<std::uint8_t>(digits == 1 ? *channel * 17 : *channel);
    }
    return Color32{channels[0], channels[1], channels[2], channels[3]};
}

std::u16string_view Unquoted(std::u16string_view value) {
    // The size check keeps a lone quote from counting as both ends.
    const bool quoted = value.size() >= 2 && value.front() == value.back() &&
                        (value.front() == u'"' || value.front() == u'\'');
    return quoted ? value.substr(1, value.size() - 2) : value;
}

bool Count(int& depth, const MarkupTag& tag) {
    if (!tag.value.empty() || (tag.closing && depth == 0)) return false;
    depth += tag.closing ? -1 : 1;
    return true;
}

template <class T, class Parsed>
bool Stack(std::vector<T>& stack, const MarkupTag& tag, const std::optional<Parsed>& value) {
    // A closing tag has an empty value, which parses to nothing, so a value is required of opening
    // tags alone.
    if (tag.closing ? stack.empty() : !value) return false;
    tag.closing ? stack.pop_back() : stack.push_back(static_cast<T>(*value));
    return true;
}

}  // namespace

std::optional<MarkupTag> ReadTag(std::u16string_view text) {
    if (!text.starts_with(u'<')) return std::nullopt;
    // In "<size=40>" the end is 8, the name "size", the value "40" and the length 9. A second "<"
    // or a new line before the ">" means that this is no tag.
    const std::size_t end = text.find_first_of(u"<>\n", 1);
    if (end == text.npos || text[end] != u'>') return std::nullopt;
    const bool closing = text[1] == u'/';
    const std::u16string_view inside = text.substr(1 + closing, end - 1 - closing);
    const std::size_t equals = closing ? inside.npos : inside.find(u'=');
    const std::u16string_view name = inside.substr(0, equals);
    const auto isLetter = [](char16_t unit) { return unit >= u'a' && unit <= u'z'; };
    if (name.empty() || !std::ranges::all_of(name, isLetter)) return std::nullopt;
    return MarkupTag{name, equals == inside.npos ? u"" : Unquoted(inside.substr(equals + 1)),
                     closing, end + 1};
}

void MarkupState::Reset(FontStyle style, Color32 color) {
    style_ = style;
    color_ = color;
    bold_ = italic_ = 0;
    sizes_.clear();
    colors_.clear();
}

bool MarkupState::Apply(const MarkupTag& tag) {
    if (tag.name == u"b") return Count(bold_, tag);
    if (tag.name == u"i") return Count(italic_, tag);
    if (tag.name == u"size") return Stack(sizes_, tag, ParseNumber(tag.value, 10));
    if (tag.name != u"color") return false;
    // Coloured words fade with the rest of the text.
    std::optional<Color32> color = ParseColor(tag.value);
    // Rounded to the nearest: 128 on a text of alpha 128 gives 64. The factor is the text's own
    // alpha, not that of an enclosing tag, so nested colours don't fade twice.
    if (color) color->a = static_cast<std::uint8_t>((color->a * color_.a + 127) / 255);
    return Stack(colors_, tag, color);
}

FontStyle MarkupState::Style() const {
    // Tags add to the style given to Reset and can't take bold or italic away from it.
    return StyleOf(bold_ > 0 || IsBold(style_), italic_ > 0 || IsItalic(style_));
}

std::optional<int> MarkupState::Size() const {
    return sizes_.empty() ? std::nullopt : std::optional(sizes_.back());
}

}  // namespace tarvo::engine
