/*
 * Draws from a Mersenne Twister that each thread makes at its first use, seeded by the random
 * device until Seed replaces that; the threads share only the seed given last, in an atomic.
 */
#include "engine/base/random.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>

namespace tarvo::engine {
namespace {

std::mt19937& Generator() {
    thread_local std::mt19937 generator{std::random_device{}()};
    return generator;
}

// Above 32 bits when none was given.
std::atomic<std::uint64_t> givenSeed{~std::uint64_t{0}};

}  // namespace

void Random::Seed(std::uint32_t seed) {
    Generator().seed(seed);
    givenSeed = seed;
}

std::optional<std::uint32_t> Random::GivenSeed() {
    const std::uint64_t seed = givenSeed;
    if (seed > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(seed);
}

float Random::Range(float a, float b) {
    // The generator's largest value gives exactly 1, so `b` itself can come out.
    const double t = static_cast<double>(Generator()()) / std::mt19937::max();
    return static_cast<float>(std::lerp(static_cast<double>(a), static_cast<double>(b), t));
}

int Random::Integer(int a, int b) {
    // The distribution needs its bounds in order: (5, 2) draws from 2 to 5.
    return std::uniform_int_distribution(std::min(a, b), std::max(a, b))(Generator());
}

}  // namespace tarvo::engine
