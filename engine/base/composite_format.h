// Composite formats, as content and scripts write them for labels: "{0,5:N0} of {1}".
//
// An item is {index[,alignment][:number format]}; "{{" and "}}" are braces. A positive alignment
// pads on the left. The number formats are those of en-US:
//
//   D5  00042     F1  1234.6     N0  1,235     X4  002A     P0  42%
//
// or a picture of 0 # , . % among literal text, with up to three sections (positive;negative;zero).
// Halves round away from zero.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace tarvo::engine {

// A float has 7 significant digits and a double 15.
using FormatArgument = std::variant<int, std::int64_t, float, double, std::string_view>;

// An Error for a malformed format, or one that names an argument which is not there.
std::string FormatComposite(std::string_view format,
                            std::initializer_list<FormatArgument> arguments);

// One value; the empty format is the plain form.
std::string FormatNumber(const FormatArgument& value, std::string_view numberFormat = "");

}  // namespace tarvo::engine
