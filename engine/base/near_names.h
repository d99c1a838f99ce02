// Which known name an unknown one was most likely meant to be, for the messages that refuse it.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tarvo::engine {

// "; did you mean TButton?", or nothing when no known name is close enough: a few letters wrong,
// missing, added or swapped, in any case. The closest wins, and of equals the first.
std::string DidYouMean(std::string_view given, std::span<const std::string> known);

}  // namespace tarvo::engine
