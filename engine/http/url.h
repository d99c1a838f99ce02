// Text inside web addresses.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo::engine {

// Percent-encodes every byte but letters, digits and "-._~".
std::string EscapeUrl(std::string_view text);
// Also takes "+" for a space, as forms write it.
std::string UnescapeUrl(std::string_view text);

// Names and values, in the order in which they are sent.
using HttpForm = std::vector<std::pair<std::string, std::string>>;
std::string EncodeForm(const HttpForm& form);

// Joins with exactly one "/", if neither part has more than one at the joint.
std::string JoinUrl(std::string_view base, std::string_view path);

}  // namespace tarvo::engine
