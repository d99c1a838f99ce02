// Counts what this thread allocates through operator new, which is all that our own code does.
#pragma once

#include <cstdint>

namespace tarvo {

std::int64_t AllocationsSoFar();

template <class Step>
std::int64_t AllocationsOf(Step&& step) {
    const std::int64_t before = AllocationsSoFar();
    step();
    return AllocationsSoFar() - before;
}

}  // namespace tarvo
