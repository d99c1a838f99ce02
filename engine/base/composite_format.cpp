/*
 * Expands templates such as "{0,8:F2}" into text. FormatComposite copies the plain text and hands
 * each braced item to FormatItem, which splits it into index, alignment and number format, formats
 * the argument through FormatNumber and pads the result. Numbers become a Decimal, a string of
 * digits with a decimal point position, and Plain, Standard or Custom writes them from that.
 * Custom first reads its format into Pictures, one for each section. Malformed items and
 * unsuitable standard formats throw an Error.
 */
#include "engine/base/composite_format.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/utf.h"

namespace tarvo::engine {
namespace {

constexpr int kWidestAlignment = 1000;
constexpr int kHighestPrecision = 99;

// A number as decimal digits, so that it rounds as it reads: 0.digits x 10^point.
struct Decimal {
    template <std::integral T>
    explicit Decimal(T value) : negative(value < 0), digits(std::to_string(value)) {
        // The sign is cut from the text instead of negating the value, which would overflow for
        // the lowest integer.
        if (negative) digits.erase(0, 1);
        // 1200 has point 4 and, once trimmed, the digits "12": 0.12 x 10^4.
        point = static_cast<int>(digits.size());
        Trim();
    }

    // The value must be finite. 12.5 at 7 significant digits prints as "1.250000e+01", which gives
    // point 2 and, after the dot is cut and the zeros are trimmed, the digits "125".
    Decimal(double value, int significant)
        : negative(value < 0), digits(fmt::format("{:.{}e}", std::abs(value), significant - 1)) {
        const std::size_t e = digits.find('e');
        point = std::stoi(digits.substr(e + 1)) + 1;
        digits.erase(e).erase(1, 1);
        Trim();
    }

    bool IsZero() const { return digits.empty(); }
    int Count() const { return static_cast<int>(digits.size()); }
    int Places() const { return std::max(Count() - point, 0); }
    // Positions outside the stored digits read as zero, which supplies both leading and trailing
    // zeros.
    char DigitAt(int index) const { return index >= 0 && index < Count() ? digits[index] : '0'; }
    // A negative number that has been rounded to zero loses its minus.
    std::string Sign() const { return negative && !IsZero() ? "-" : ""; }

    void Shift(int places) { point += IsZero() ? 0 : places; }

    // Keeps this many digits after the decimal point; a half rounds away from zero. For 9.96 at
    // one place, "996" is cut to "99", both nines carry away, and "1" with its point moved from 1
    // to 2 is left: 10.
    void Round(int places) {
        const int kept = point + places;
        if (kept >= Count()) return;
        const bool up = DigitAt(kept) >= '5';
        // Nothing is kept when the number lies wholly below the last place, as 0.001 does at no
        // places.
        digits.resize(std::max(kept, 0));
        if (up) {
            while (digits.ends_with('9')) digits.pop_back();
            if (digits.empty()) {
                digits = "0";
                ++point;
            }
            ++digits.back();
        }
        Trim();
    }

    std::string Whole(int leastDigits) const {
        std::string whole;
        // Starts left of the first digit when padding is needed: 5 with at least three digits
        // starts at -2 and gives "005". With a least of 0, a number below 1 gives an empty text.
        for (int i = std::min(point - leastDigits, 0); i < point; ++i) whole += DigitAt(i);
        return whole;
    }

    std::string Fraction(int places) const {
        std::string fraction;
        for (int i = 0; i < places; ++i) fraction += DigitAt(point + i);
        return fraction;
    }

    // Keeps one form for each number: no trailing zeros, and zero as no digits with point 0.
    // IsZero and Places rely on it.
    void Trim() {
        while (digits.ends_with('0')) digits.pop_back();
        if (IsZero()) point = 0;
    }

    bool negative;
    std::string digits;
    int point = 0;
};

// Writes digits [from, to) of a whole part, each with the separator that follows it.
void AppendWhole(std::string_view whole, int from, int to, bool grouped, std::string& out) {
    // Fill may pass a negative start, or a negative end, when the format has more slots than the
    // number has digits.
    for (int i = std::max(from, 0); i < to; ++i) {
        out += whole[i];
        // Counting the digits that are left, not those written, puts the separators right even
        // when the whole part is written in several calls.
        const std::size_t left = whole.size() - 1 - i;
        if (grouped && left > 0 && left % 3 == 0) out += ',';
    }
}

std::string Fixed(Decimal number, int places, bool grouped) {
    // Rounding comes before the sign is read, so -0.001 at two places is "0.00".
    number.Round(places);
    std::string out = number.Sign();
    const std::string whole = number.Whole(1);
    AppendWhole(whole, 0, static_cast<int>(whole.size()), grouped, out);
    return places > 0 ? out + '.' + number.Fraction(places) : out;
}

std::string Plain(Decimal number, int significant) {
    const int exponent = number.point - 1;
    // Exponents from -4 up to one below the significant digits are written out: 0.0001 stays as it
    // is, while 0.00001 becomes "1E-05".
    if (exponent > -5 && exponent < significant) return Fixed(number, number.Places(), false);
    // Moves the point behind the first digit to leave the mantissa.
    number.point = 1;
    return fmt::format("{}E{:+03}", Fixed(number, number.Places(), false), exponent);
}

// One section of a custom format.
struct Picture {
    struct Piece {
        char character;
        bool isLiteral;
    };

    void Add(char c) {
        if (c == '0' || c == '#') return AddDigit(c);
        if (c == ',') {
            // A comma counts only after a whole slot and before the point. Its meaning is open
            // until the next character that matters: a whole slot turns it into grouping,
            // otherwise it scales.
            openCommas += !hasPoint && wholeSlots > 0;
        } else if (c != '.') {
            // The sign is printed where it stands, and also multiplies the number by a hundred in
            // Scaled.
            percents += c == '%';
            pieces.push_back({c, true});
        } else if (!std::exchange(hasPoint, true)) {
            // Only the first point takes a place; later ones are dropped.
            pieces.push_back({c, false});
        }
    }

    void AddDigit(char c) {
        pieces.push_back({c, false});
        if (hasPoint) {
            ++fractionSlots;
            // The last '0' decides, so "0.0#0" always writes three places.
            if (c == '0') leastFraction = fractionSlots;
            return;
        }
        ++wholeSlots;
        // Every slot from the first '0' on must be filled: "#0##" writes at least three digits.
        leastWhole += c == '0' || leastWhole > 0;
        grouped |= std::exchange(openCommas, 0) > 0;
    }

    // Commas that no whole digit follows each divide by a thousand.
    Decimal Scaled(Decimal number) const {
        // Scaling precedes rounding, because the slots describe the number as shown: 0.256 under
        // "0.0%" becomes 25.6. In "0,,", two open commas turn 5000000 into 5.
        number.Shift(2 * percents - 3 * openCommas);
        number.Round(fractionSlots);
        return number;
    }

    // Expects a number that Scaled has rounded, so that its places fit the fraction slots.
    std::string Fill(const Decimal& number) const {
        const std::string whole = number.Whole(leastWhole);
        const std::string fraction = number.Fraction(std::max(leastFraction, number.Places()));
        const int wholeCount = static_cast<int>(whole.size());
        std::string out;
        int written = 0;
        int slot = 0;
        for (const auto [character, isLiteral] : pieces) {
            if (isLiteral) {
                out += character;
            } else if (character == '.') {
                // Writes the whole digits that no slot took, as with ".00", where 12.5 gives
                // "12.50".
                AppendWhole(whole, written, wholeCount, grouped, out);
                if (!fraction.empty()) out += '.';
            } else if (++slot <= wholeSlots) {
                // Slots are matched to digits from the right, and the first slot takes any
                // surplus: 1234 under "0-00" gives "12-34". For a short number the end is 0 or
                // less at the leading slots, which then write nothing.
                const int end = wholeCount - (wholeSlots - slot);
                AppendWhole(whole, std::exchange(written, end), end, grouped, out);
            } else if (slot - wholeSlots <= std::ssize(fraction)) {
                out += fraction[slot - wholeSlots - 1];
            }
        }
        return out;
    }

    std::vector<Piece> pieces;
    int wholeSlots = 0;
    int leastWhole = 0;
    int fractionSlots = 0;
    int leastFraction = 0;
    int percents = 0;
    int openCommas = 0;
    bool grouped = false;
    bool hasPoint = false;
};

std::vector<Picture> ReadSections(std::string_view format) {
    std::vector<Picture> sections(1);
    char quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Only the same mark closes a quotation, so the other kind may stand inside it. One left
        // open runs to the end of the format.
        if (quote ? c == quote : c == '\'' || c == '"') {
            quote = quote ? 0 : c;
        } else if (quote) {
            // Bypasses Add, so a quoted '0' or '%' is plain text and does not affect the number.
            sections.back().pieces.push_back({c, true});
        } else if (c == '\\') {
            if (++i < format.size()) sections.back().pieces.push_back({format[i], true});
        } else if (c == ';') {
            sections.emplace_back();
        } else {
            sections.back().Add(c);
        }
    }
    // Custom can then index all three sections; absent ones are empty, and any past the third are
    // ignored.
    sections.resize(3);
    return sections;
}

std::string Custom(const Decimal& number, std::string_view format) {
    const std::vector<Picture> sections = ReadSections(format);
    // A second section replaces the minus with its own marks: -5 under "0;(0)" gives "(5)".
    const bool hasOwnSign = number.negative && !sections[1].pieces.empty();
    const Picture& picture = sections[hasOwnSign ? 1 : 0];
    const Decimal scaled = picture.Scaled(number);
    // Zero is judged after scaling and rounding, so 0.4 under "0;-0;none" gives "none". Without a
    // third section the first is used, even if the number was negative.
    if (scaled.IsZero()) return sections[sections[2].pieces.empty() ? 0 : 2].Fill(scaled);
    return (hasOwnSign ? "" : scaled.Sign()) + picture.Fill(scaled);
}

// The whole of the text, which may have spaces around it.
std::optional<int> ReadInteger(std::string_view text) {
    while (text.starts_with(' ')) text.remove_prefix(1);
    while (text.ends_with(' ')) text.remove_suffix(1);
    int value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty text, trailing characters and values too large for an int all give nothing.
    if (failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool IsStandard(std::string_view format) {
    // Setting this bit lowers an ASCII letter. The format must not be empty, which Format checks
    // first. "F2" is standard, "0.00" and "F2a" are custom.
    const char letter = format.front() | ' ';
    return letter >= 'a' && letter <= 'z' &&
           format.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

template <class T>
std::string Standard(T value, Decimal number, std::string_view format) {
    const std::optional<int> precision = ReadInteger(format.substr(1));
    // Only digits can follow the letter here, so a failed read means a number too large for an
    // int, and gets the same error.
    if (format.size() > 1 && !(precision && *precision <= kHighestPrecision)) {
        throw Error(fmt::format("a precision is at most {}", kHighestPrecision));
    }
    const char kind = format.front() & ~' ';
    if (kind == 'F' || kind == 'N') return Fixed(number, precision.value_or(2), kind == 'N');
    if (kind == 'P') {
        number.Shift(2);
        return Fixed(number, precision.value_or(2), true) + '%';
    }
    if constexpr (std::integral<T>) {
        const int width = std::max(precision.value_or(1), 1);
        // Hexadecimal shows the two's complement bits: a 32-bit -1 is "FFFFFFFF". D keeps the sign
        // outside the width, so -7 under D3 is "-007".
        const auto bits = static_cast<std::make_unsigned_t<T>>(value);
        if (kind == 'D') return number.Sign() + number.Whole(width);
        if (format.front() == 'X') return fmt::format("{:0{}X}", bits, width);
        if (format.front() == 'x') return fmt::format("{:0{}x}", bits, width);
    }
    throw Error(fmt::format("\"{}\" is no format for the number {}", format, value));
}

template <class T>
std::string Format(T value, std::string_view format) {
    if constexpr (std::same_as<T, std::string_view>) {
        // Text ignores its number format.
        return std::string(value);
    } else if constexpr (std::integral<T>) {
        if (format.empty()) return std::to_string(value);
        const Decimal number(value);
        return IsStandard(format) ? Standard(value, number, format) : Custom(number, format);
    } else {
        // These are taken out before Decimal, which needs digits and an exponent to parse.
        if (std::isnan(value)) return "NaN";
        if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
        // As many decimal digits as the type carries reliably, which hides binary residue: 0.1 +
        // 0.2 as a double reads 0.3. Standard and custom formats start from these rounded digits
        // too.
        constexpr int kSignificant = std::same_as<T, float> ? 7 : 15;
        const Decimal number(value, kSignificant);
        if (format.empty()) return Plain(number, kSignificant);
        return IsStandard(format) ? Standard(value, number, format) : Custom(number, format);
    }
}

// Takes what follows the first `separator` off the text.
std::optional<std::string_view> SplitOff(std::string_view& text, char separator) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) return std::nullopt;
    // The exchange shortens the caller's text to what precedes the separator, while the old text
    // supplies what follows it.
    return std::exchange(text, text.substr(0, at)).substr(at + 1);
}

std::string FormatItem(std::string_view item, std::initializer_list<FormatArgument> arguments) {
    std::string_view rest = item;
    // The colon is split off first, so that commas in the number format, as in "0,8:#,##0", are
    // not taken for the alignment.
    const std::string_view numberFormat = SplitOff(rest, ':').value_or("");
    const std::optional<int> alignment = ReadInteger(SplitOff(rest, ',').value_or("0"));
    const std::optional<int> index = ReadInteger(rest);
    if (!index || !alignment || *alignment < -kWidestAlignment || *alignment > kWidestAlignment) {
        throw Error(fmt::format("\"{{{:.40}}}\" is no format item", item));
    }
    if (*index < 0 || *index >= std::ssize(arguments)) {
        throw Error(fmt::format("the format has no argument {}", *index));
    }
    const std::string text = FormatNumber(arguments.begin()[*index], numberFormat);
    if (*alignment == 0) return text;
    // Width is counted in UTF-16 units, so a character outside the basic plane counts as two. Text
    // wider than the alignment is left whole.
    const auto missing = std::abs(*alignment) - std::ssize(ToUtf16(text));
    const std::string padding(std::max<std::ptrdiff_t>(missing, 0), ' ');
    return *alignment > 0 ? padding + text : text + padding;
}

}  // namespace

std::string FormatNumber(const FormatArgument& value, std::string_view numberFormat) {
    return std::visit([&](auto held) { return Format(held, numberFormat); }, value);
}

std::string FormatComposite(std::string_view format,
                            std::initializer_list<FormatArgument> arguments) {
    std::string out;
    while (!format.empty()) {
        const char c = format.front();
        // A doubled brace stands for one and is tested before an item is looked for.
        const bool isEscape = format.starts_with("{{") || format.starts_with("}}");
        if (isEscape || (c != '{' && c != '}')) {
            out += c;
            format.remove_prefix(isEscape ? 2 : 1);
            continue;
        }
        // The first closing brace ends the item, so a number format cannot contain one.
        const std::size_t close = format.find('}');
        if (c == '}' || close == std::string_view::npos) {
            throw Error("the format has a brace without its partner");
        }
        out += FormatItem(format.substr(1, close - 1), arguments);
        format.remove_prefix(close + 1);
    }
    return out;
}

}  // namespace tarvo::engine
