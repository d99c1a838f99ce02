// The stream cipher of the game-server link: three additive lagged-Fibonacci generators, clocked by
// the majority of their carries. Each direction of a link has a context of its own, and enciphering
// and deciphering are the same operation. It hides traffic from a casual look and no more: the seed
// travels in the clear.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tarvo {

struct Pike {
    static constexpr int kRingSize = 64;
    static constexpr int kBlockSize = 4096;

    // Mixed into every seed; both ends must be built with the same.
    static const std::uint32_t GENIUS_NUMBER;

    struct AddiKey {
        std::uint32_t sd = 0;
        // The long and the short lag.
        int dis1 = 0;
        int dis2 = 0;
        // Of the newest word.
        int index = 0;
        int carry = 0;
        std::array<std::uint32_t, kRingSize> buffer{};
    };

    struct Ctx {
        std::uint32_t sd = 0;
        // Of the next unused byte of the keystream block.
        int index = 0;
        std::array<AddiKey, 3> addikey;
        std::array<std::uint8_t, kBlockSize> buffer{};
    };

    static void ctx_init(std::uint32_t seed, Ctx& ctx);
    // In place, with the next bytes of the keystream.
    static void ctx_encode(Ctx& ctx, std::span<std::uint8_t> buffer);

    static void ctx_generate(Ctx& ctx);
    // Leaves the generator's stream where it is unless it is `clocked`.
    static void addikey_next(AddiKey& generator, bool clocked = true);
    static std::uint32_t linearity(std::uint32_t word);
};

}  // namespace tarvo
