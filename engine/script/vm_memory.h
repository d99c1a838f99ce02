// The memory of one script VM. Scripts make and drop small blocks by the thousand each frame (every
// Vector2 is one, and so is every short string); those come from free lists, one for each size in
// steps of 8 bytes, carved from large slabs, and only larger blocks go to malloc. The slabs stay
// with the VM until its memory goes, after the VM has been closed, so what it holds is bounded by
// its busiest moment. One thread at a time, as the VM itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tarvo::engine {

class VmMemory {
public:
    VmMemory() = default;
    VmMemory(const VmMemory&) = delete;
    VmMemory& operator=(const VmMemory&) = delete;
    ~VmMemory();

    // Lua's allocation function, with a VmMemory as its user data: a null block makes one, a new
    // size of 0 frees it, and any other call resizes it, keeping its content.
    static void* Allocate(void* memory, void* block, std::size_t oldSize, std::size_t newSize);

    // Blocks of this size and less come from the free lists.
    static constexpr std::size_t kLargestSmall = 256;

    // What every VM of the process holds of the system's memory: its slabs, with their free
    // blocks, and its larger blocks.
    static std::int64_t BytesHeld();

private:
    // Every block of a class is as large as its class's step, which keeps each one aligned as
    // Lua's values need. A finer step would waste less, but its blocks could not hold them.
    static constexpr std::size_t kStep = 8;
    static_assert(kStep % alignof(double) == 0 && kStep % alignof(void*) == 0 &&
                  kStep % alignof(long long) == 0);
    static constexpr std::size_t kSlabBytes = 64 * 1024;

    struct FreeBlock {
        FreeBlock* next;
    };

    static std::size_t ClassOf(std::size_t size) { return (size - 1) / kStep; }
    void* Resize(void* block, std::size_t oldSize, std::size_t newSize);
    void* Take(std::size_t size);
    void Give(void* block, std::size_t size);
    std::byte* Carve(std::size_t bytes);

    std::array<FreeBlock*, kLargestSmall / kStep> free_{};
    std::vector<std::unique_ptr<std::byte[]>> slabs_;
    std::byte* unused_ = nullptr;
    std::byte* unusedEnd_ = nullptr;
};

}  // namespace tarvo::engine
