// Versions of the app and of its content: dotted, the last part a number, as "1.2.10".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvo {

struct DottedVersion {
    // All before the last dot.
    std::string_view head;
    std::int64_t last = 0;

    // None unless the text has a dot with a whole integer after the last one.
    static std::optional<DottedVersion> Parse(std::string_view text);
};

// Content was made for another app than the one installed: the parts before the last differ, or
// its last number is lower.
bool IsOutdatedFor(const DottedVersion& content, const DottedVersion& app);

}  // namespace tarvo
