/*
 * Repeats one linear congruential step from the seed, with no state kept between calls.
 */
#include "framework/core/my_random.h"

#include "engine/reflect/class.h"

namespace tarvo {

void MyRandom::Describe(Class<MyRandom>& c) {
    c.Base<Component>()
        .Summary("A pseudo-random sequence that a server can reproduce from the same seed.")
        .Static("linit_random", &linit_random,
                "count numbers from (seed, count): each is the one before (the seed at first) "
                "times 1103515245 plus 12345, mod 65536, so from 0 to 65535 for a seed that is "
                "not negative; count goes up to 2^24");
}

std::vector<std::int64_t> MyRandom::linit_random(std::int64_t seed, int count) {
    constexpr int kMost = 1 << 24;
    if (count < 0 || count > kMost)
        throw Error("the count must be from 0 to " + std::to_string(kMost));
    std::vector<std::int64_t> entries(count);
    for (std::int64_t& entry : entries) {
        // Unsigned arithmetic wraps on overflow, where signed would be undefined. Seed 0 gives
        // 12345; seed 1 gives 1103527590, which leaves 32422.
        const std::uint64_t wrapped = static_cast<std::uint64_t>(seed) * 1103515245u + 12345u;
        entry = seed = static_cast<std::int64_t>(wrapped) % 65536;
    }
    return entries;
}

}  // namespace tarvo
