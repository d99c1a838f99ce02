#include "framework/net/pike.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "build_settings.h"

namespace tarvo {
namespace {

constexpr int kRingMask = Pike::kRingSize - 1;

// Exchanges the bits under `mask` with those `distance` above them.
constexpr std::uint32_t SwapBits(std::uint32_t word, std::uint32_t mask, int distance) {
    return (word & mask) << distance | (word >> distance & mask);
}

Pike::AddiKey KeyedGenerator(std::uint32_t seed, int longLag, int shortLag) {
    Pike::AddiKey generator{
        .sd = Pike::linearity(seed), .dis1 = longLag, .dis2 = shortLag, .index = kRingMask};
    std::uint32_t running = generator.sd;
    for (std::uint32_t& word : generator.buffer) {
        for (int step = 0; step < 32; ++step) running = Pike::linearity(running);
        word = running;
    }
    return generator;
}

void Xor(std::span<std::uint8_t> bytes, const std::uint8_t* key) {
    std::size_t i = 0;
    for (std::uint64_t a, b; i + sizeof a <= bytes.size(); i += sizeof a) {
        std::memcpy(&a, &bytes[i], sizeof a);
        std::memcpy(&b, key + i, sizeof b);
        a ^= b;
        std::memcpy(&bytes[i], &a, sizeof a);
    }
    for (; i < bytes.size(); ++i) bytes[i] ^= key[i];
}

}  // namespace

const std::uint32_t Pike::GENIUS_NUMBER = settings::GENIUS_NUMBER;

std::uint32_t Pike::linearity(std::uint32_t word) {
    constexpr std::uint32_t kTaps = 0x80000057;
    return word >> 1 | static_cast<std::uint32_t>(std::popcount(word & kTaps)) << 31;
}

void Pike::ctx_init(std::uint32_t seed, Ctx& ctx) {
    ctx.sd = seed ^ GENIUS_NUMBER;
    ctx.addikey = {KeyedGenerator(ctx.sd, 55, 24),
                   KeyedGenerator(SwapBits(ctx.sd, 0x55555555, 1), 57, 7),
                   KeyedGenerator(~SwapBits(ctx.sd, 0x0F0F0F0F, 4), 58, 19)};
    ctx.index = kBlockSize;
}

// Without a branch, because the clock is as good as random. The slot ahead is older than any lag
// reaches, so it may be written even when the generator does not move there.
void Pike::addikey_next(AddiKey& generator, bool clocked) {
    const int next = generator.index + 1;
    const std::uint32_t a = generator.buffer[(next - generator.dis2) & kRingMask];
    const std::uint32_t sum = a + generator.buffer[(next - generator.dis1) & kRingMask];
    generator.buffer[next & kRingMask] = sum;
    generator.index = (generator.index + clocked) & kRingMask;
    generator.carry ^= (generator.carry ^ (sum < a)) & clocked;
}

// Works on copies, which the stores into the block cannot alias.
[[gnu::flatten]] void Pike::ctx_generate(Ctx& ctx) {
    auto [a, b, c] = ctx.addikey;
    for (int at = 0; at < kBlockSize; at += 4) {
        const int majority = (a.carry + b.carry + c.carry) / 2;
        addikey_next(a, a.carry == majority);
        addikey_next(b, b.carry == majority);
        addikey_next(c, c.carry == majority);
        const std::uint32_t word = a.buffer[a.index] ^ b.buffer[b.index] ^ c.buffer[c.index];
        static_assert(std::endian::native == std::endian::little);
        std::memcpy(&ctx.buffer[at], &word, sizeof word);
    }
    ctx.addikey = {a, b, c};
    ctx.index = 0;
}

void Pike::ctx_encode(Ctx& ctx, std::span<std::uint8_t> buffer) {
    while (!buffer.empty()) {
        if (ctx.index == kBlockSize) ctx_generate(ctx);
        const auto count = std::min<std::size_t>(buffer.size(), kBlockSize - ctx.index);
        Xor(buffer.first(count), &ctx.buffer[ctx.index]);
        ctx.index += static_cast<int>(count);
        buffer = buffer.subspan(count);
    }
}

}  // namespace tarvo
