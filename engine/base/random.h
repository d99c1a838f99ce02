// The engine's uniform random numbers. Each thread has a generator of its own.
#pragma once

#include <cstdint>
#include <optional>

namespace tarvo::engine {

class Random {
public:
    // Makes this thread's sequence reproducible.
    static void Seed(std::uint32_t seed);
    // The seed given last on any thread, if one was: script VMs made after it seed their own
    // generator with it too.
    static std::optional<std::uint32_t> GivenSeed();

    // Both ends are included, in either order.
    static float Range(float a, float b);
    static int Integer(int a, int b);
};

}  // namespace tarvo::engine
