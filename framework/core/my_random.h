// A sequence that a server can reproduce from its seed.
#pragma once

#include "framework/core/prelude.h"

namespace tarvo {

class MyRandom final : public Component {
public:
    static void Describe(Class<MyRandom>& c);

    // Each entry is below 65536 in size, and has the sign of the wrapped product that it comes
    // from.
    static std::vector<std::int64_t> linit_random(std::int64_t seed, int count);
};

}  // namespace tarvo
