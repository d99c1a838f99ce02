/*
 * Drives the script VM's allocator first by hand and then through a real VM. The direct tests
 * write known bytes into blocks, resize or free them and look at the bytes again, so a lost copy
 * or two overlapping blocks show up as wrong content. The fixture tests run Lua scripts whose own
 * asserts check the data, and read back the warnings that the VM logged.
 */
#include "engine/script/vm_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/fixture.h"

namespace tarvo {
namespace {

using engine::VmMemory;

// Takes the old and the new size as a Lua allocator does: a null block with size 0 allocates, and
// a new size of 0 frees and gives null.
void* Grow(VmMemory& memory, void* block, std::size_t from, std::size_t to) {
    return VmMemory::Allocate(&memory, block, from, to);
}

void Fill(void* block, std::size_t size) {
    auto* const bytes = static_cast<unsigned char*>(block);
    // As 7 is odd, the pattern runs through all 256 byte values before it repeats, so content
    // shifted by a few bytes is noticed too.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
}

bool HoldsFill(const void* block, std::size_t size) {
    const auto* const bytes = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != static_cast<unsigned char>(i * 7 + 1)) return false;
    }
    return true;
}

TEST(VmMemory, AResizedBlockKeepsItsContentWithinAClassAcrossClassesAndPastThePool) {
    constexpr std::size_t kLargest = VmMemory::kLargestSmall;
    const std::vector<std::pair<std::size_t, std::size_t>> resizes = {
        {1, 16},
        {17, 32},
        {40, 200},
        {200, 40},
        {kLargest, kLargest + 1},
        {kLargest + 1, kLargest},
        {8, 5000},
        {5000, 8},
        {3000, 9000},
        {9000, 3000},
    };
    VmMemory memory;
    for (const auto& [from, to] : resizes) {
        void* const block = Grow(memory, nullptr, 0, from);
        ASSERT_NE(block, nullptr);
        Fill(block, from);
        void* const resized = Grow(memory, block, from, to);
        ASSERT_NE(resized, nullptr);
        // Only the smaller size survives a resize: from 200 to 40, the first 40 bytes count.
        EXPECT_TRUE(HoldsFill(resized, std::min(from, to))) << from << " to " << to;
        EXPECT_EQ(Grow(memory, resized, to, 0), nullptr);
    }
}

TEST(VmMemory, AFreedSmallBlockIsTheNextOfItsSizeAndBlocksNeverOverlap) {
    VmMemory memory;
    std::vector<unsigned char*> blocks;
    for (std::size_t size = 1; size <= VmMemory::kLargestSmall; size += 3) {
        auto* const block = static_cast<unsigned char*>(Grow(memory, nullptr, 0, size));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(double), 0u) << size;
        // Each block is filled with its own index, and the check waits until all are filled, so a
        // later block that reached into an earlier one would lower that one's count.
        std::fill_n(block, size, static_cast<unsigned char>(blocks.size()));
        blocks.push_back(block);
    }
    for (std::size_t i = 0, size = 1; i < blocks.size(); ++i, size += 3) {
        EXPECT_EQ(std::count(blocks[i], blocks[i] + size, static_cast<unsigned char>(i)),
                  static_cast<std::ptrdiff_t>(size));
    }
    void* const freed = blocks[10];
    // Block 10 has size 1 + 10 * 3 = 31. The next request gets the same address back, so the loop
    // below frees it just once.
    Grow(memory, freed, 31, 0);
    EXPECT_EQ(Grow(memory, nullptr, 0, 31), freed);
    for (std::size_t i = 0, size = 1; i < blocks.size(); ++i, size += 3) {
        Grow(memory, blocks[i], size, 0);
    }
}

class VmMemoryTest : public EngineTest {};

// Tables grow through every class and past the pool, and strings and values of many sizes are kept.
TEST_F(VmMemoryTest, ScriptsKeepTheirDataWholeThroughEveryBlockSize) {
    Lua(R"(
        local t = {}
        for i = 1, 3000 do t[i] = i * 3 end
        local sum = 0
        for i = 1, #t do sum = sum + t[i] end
        assert(sum == 3 * 3000 * 3001 // 2, "array " .. sum)

        local parts = {}
        for i = 1, 600 do parts[i] = string.rep("ab", i) end
        for i = 1, 600 do assert(#parts[i] == 2 * i and parts[i]:sub(-2) == "ab") end

        local map = {}
        for i = 1, 500 do map["key" .. i] = Vector2(i, -i) end
        for i = 1, 500 do assert(map["key" .. i].x == i and map["key" .. i].y == -i) end

    )");
}

// A VM of its own memory still has Lua's warnings, off until a script switches them on.
TEST_F(VmMemoryTest, WarningsAreLoggedOnceAScriptSwitchesThemOn) {
    Lua(R"(
        warn("unheard")
        warn("@on")
        warn("low ", "fuel")
        warn("@off")
        warn("unheard again")
    )");
    // The two pieces arrive as one message, and neither the control messages nor the unheard ones
    // are logged.
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("Lua warning: low fuel")));
}

}  // namespace
}  // namespace tarvo
