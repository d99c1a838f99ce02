/*
 * Splits a version at its last dot and compares two of them.
 */
#include "framework/app/app_version.h"

#include <charconv>

namespace tarvo {

std::optional<DottedVersion> DottedVersion::Parse(std::string_view text) {
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    // The head is a view into the given text, which must outlive the version.
    DottedVersion version{text.substr(0, dot)};
    const auto [end, failure] = std::from_chars(text.begin() + dot + 1, text.end(), version.last);
    if (failure != std::errc() || end != text.end()) return std::nullopt;
    return version;
}

bool IsOutdatedFor(const DottedVersion& content, const DottedVersion& app) {
    // Content 1.2.9 is outdated for app 1.2.10; 1.2.11 is not.
    return content.last < app.last || content.head != app.head;
}

}  // namespace tarvo
