/*
 * Replaces the global operator new and delete with versions over malloc and free that keep a call
 * count for each thread and one sum of held bytes for the process.
 */
#include "tests/support/allocations.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

thread_local std::int64_t allocations = 0;
std::atomic<std::int64_t> bytesHeld = 0;

}  // namespace

std::int64_t tarvo::AllocationsSoFar() { return allocations; }

// The sanitizers need their own operator new; under them nothing is counted.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

std::optional<std::int64_t> tarvo::BytesHeldThroughNew() { return bytesHeld.load(); }

void* operator new(std::size_t size) {
    ++allocations;
    // malloc(0) may give null, which would pass for a failure here, so an empty request takes one
    // byte.
    if (void* memory = std::malloc(size > 0 ? size : 1)) {
        // Counts the usable size, not the size asked for, since delete can read that same figure
        // from the pointer alone.
        bytesHeld.fetch_add(static_cast<std::int64_t>(malloc_usable_size(memory)),
                            std::memory_order_relaxed);
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    bytesHeld.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(memory)),
                        std::memory_order_relaxed);
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }

#else

std::optional<std::int64_t> tarvo::BytesHeldThroughNew() { return std::nullopt; }

#endif
