// The engine's uniform random numbers. Each thread has a generator of its own.
#pragma once

#include <cstdint>

namespace tarvo::engine {

class Random {
public:
    // Makes this thread's sequence reproducible.
    static void Seed(std::uint32_t seed);

    // Both ends are included, in either order.
    static float Range(float a, float b);
    static int Integer(int a, int b);
};

}  // namespace tarvo::engine
