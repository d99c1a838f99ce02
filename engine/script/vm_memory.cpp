#include "engine/script/vm_memory.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace tarvo::engine {
namespace {

// The address sanitizer is told which pooled blocks are free, so that it still sees a script
// value's memory used after it has gone.
void Poison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    __asan_poison_memory_region(block, size);
#endif
}

void Unpoison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    __asan_unpoison_memory_region(block, size);
#endif
}

// VMs may live on more threads than one.
std::atomic<std::int64_t> bytesHeld = 0;

void* TakeLarge(std::size_t size) {
    void* const block = std::malloc(size);
    if (block) bytesHeld += static_cast<std::int64_t>(size);
    return block;
}

void GiveLarge(void* block, std::size_t size) {
    std::free(block);
    bytesHeld -= static_cast<std::int64_t>(size);
}

}  // namespace

std::int64_t VmMemory::BytesHeld() { return bytesHeld; }

VmMemory::~VmMemory() {
    for (const auto& slab : slabs_) Unpoison(slab.get(), kSlabBytes);
    bytesHeld -= static_cast<std::int64_t>(slabs_.size() * kSlabBytes);
}

void* VmMemory::Allocate(void* memory, void* block, std::size_t oldSize, std::size_t newSize) {
    // Without a block, Lua passes the kind of object that it makes in place of the old size.
    return static_cast<VmMemory*>(memory)->Resize(block, block ? oldSize : 0, newSize);
}

void* VmMemory::Resize(void* block, std::size_t oldSize, std::size_t newSize) {
    const bool wasSmall = block && oldSize <= kLargestSmall;
    const bool isSmall = newSize > 0 && newSize <= kLargestSmall;
    if (newSize == 0) {
        if (wasSmall) {
            Give(block, oldSize);
        } else if (block) {
            GiveLarge(block, oldSize);
        }
        return nullptr;
    }
    if (!block) return isSmall ? Take(newSize) : TakeLarge(newSize);
    if (!wasSmall && !isSmall) {
        void* const resized = std::realloc(block, newSize);
        if (resized) {
            bytesHeld += static_cast<std::int64_t>(newSize) - static_cast<std::int64_t>(oldSize);
        }
        return resized;
    }
    if (wasSmall && isSmall && ClassOf(oldSize) == ClassOf(newSize)) return block;
    void* const moved = isSmall ? Take(newSize) : TakeLarge(newSize);
    // Lua keeps the old block when a larger one cannot be had.
    if (!moved) return nullptr;
    std::memcpy(moved, block, std::min(oldSize, newSize));
    if (wasSmall) {
        Give(block, oldSize);
    } else {
        GiveLarge(block, oldSize);
    }
    return moved;
}

void* VmMemory::Take(std::size_t size) {
    const std::size_t index = ClassOf(size);
    const std::size_t bytes = (index + 1) * kStep;
    FreeBlock* const block = free_[index];
    if (!block) return Carve(bytes);
    Unpoison(block, bytes);
    free_[index] = block->next;
    return block;
}

void VmMemory::Give(void* block, std::size_t size) {
    const std::size_t index = ClassOf(size);
    FreeBlock* const freed = static_cast<FreeBlock*>(block);
    freed->next = free_[index];
    free_[index] = freed;
    Poison(block, (index + 1) * kStep);
}

std::byte* VmMemory::Carve(std::size_t bytes) {
    if (static_cast<std::size_t>(unusedEnd_ - unused_) < bytes) {
        // What is left of the last slab is too small for this class; it is given up.
        std::byte* const slab = new (std::nothrow) std::byte[kSlabBytes];
        if (!slab) return nullptr;
        slabs_.emplace_back(slab);
        bytesHeld += static_cast<std::int64_t>(kSlabBytes);
        unused_ = slab;
        unusedEnd_ = slab + kSlabBytes;
    }
    return std::exchange(unused_, unused_ + bytes);
}

}  // namespace tarvo::engine
