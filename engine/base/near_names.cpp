/*
 * Scores known names by the number of edits between them and the given one, counted twice: with
 * case folded, which decides whether a name is close enough, and with case kept, which settles
 * ties. The best one comes back as a tail for an error message.
 */
#include "engine/base/near_names.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace tarvo::engine {
namespace {

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Edits that turn one into the other, a swap of neighbours counting as one.
std::size_t EditDistance(std::string_view a, std::string_view b, bool foldCase) {
    const auto same = [&](char x, char y) { return foldCase ? Folded(x) == Folded(y) : x == y; };
    // Three rows of the table: two back, one back and this one.
    std::vector<std::size_t> older(b.size() + 1), previous(b.size() + 1), row(b.size() + 1);
    // The row for no letters of `a`: reaching j letters of `b` takes j insertions.
    std::iota(previous.begin(), previous.end(), 0);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = same(a[i - 1], b[j - 1]) ? 0 : 1;
            row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + cost});
            // For "ab" and "ba" this gives older[0] + 1 = 1, where two replacements would cost 2.
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
                row[j] = std::min(row[j], older[j - 2] + 1);
        }
        std::swap(older, previous);
        // After both swaps the finished row is in `previous`, and the oldest is free to be
        // overwritten.
        std::swap(previous, row);
    }
    return previous[b.size()];
}

}  // namespace

std::string DidYouMean(std::string_view given, std::span<const std::string> known) {
    // Five letters allow 1 edit, nine allow 3.
    const std::size_t allowed = std::max<std::size_t>(1, given.size() / 3);
    const std::string* best = nullptr;
    std::pair<std::size_t, std::size_t> bestDistance;
    for (const std::string& name : known) {
        if (name == given) continue;
        const std::pair distance{EditDistance(given, name, true), EditDistance(given, name, false)};
        // As many edits as letters would mean nothing in common: without the second test "x" would
        // match "y".
        if (distance.first > allowed || distance.first >= given.size()) continue;
        if (!best || distance < bestDistance) {
            best = &name;
            bestDistance = distance;
        }
    }
    return best ? "; did you mean " + *best + "?" : "";
}

}  // namespace tarvo::engine
