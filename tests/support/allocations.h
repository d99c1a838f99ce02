// Counts what this thread allocates through operator new, which is all that our own code does.
#pragma once

#include <cstdint>
#include <optional>

namespace tarvo {

std::int64_t AllocationsSoFar();

// What all threads hold of operator new at this moment, in bytes, or nothing under the
// sanitizers, which count on their own.
std::optional<std::int64_t> BytesHeldThroughNew();

template <class Step>
std::int64_t AllocationsOf(Step&& step) {
    const std::int64_t before = AllocationsSoFar();
    step();
    return AllocationsSoFar() - before;
}

}  // namespace tarvo
