/*
 * Gives a member a plain C function with its slot number compiled in. LightFunctionOf fills the
 * slot in `members` before it hands out the function, and CallSlot reads it there.
 */
#include "engine/script/light_functions.h"

#include <array>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace tarvo::engine {
namespace {

std::array<const Member*, kLightFunctions> members{};

template <std::size_t kSlot>
int CallSlot(lua_State* L) {
    return CallDirect(L, *members[kSlot]);
}

template <std::size_t... kSlots>
constexpr std::array<LightFunction, sizeof...(kSlots)> Slots(std::index_sequence<kSlots...>) {
    return {&CallSlot<kSlots>...};
}

constexpr auto kFunctions = Slots(std::make_index_sequence<kLightFunctions>{});

}  // namespace

bool TakesLightFunction(const Member& member) {
    return member.role == Member::Role::Method && member.overloads.size() == 1 &&
           member.overloads.front().direct;
}

LightFunction LightFunctionOf(const Member& member) {
    static std::mutex lock;
    static std::unordered_map<const Member*, std::size_t> slots;
    const std::scoped_lock locked(lock);
    // The size before insertion is the new slot: the first member gets 0, while a known one keeps
    // its own. Slot 512 is past the table and gives null.
    const auto [slot, added] = slots.try_emplace(&member, slots.size());
    if (slot->second >= kLightFunctions) return nullptr;
    members[slot->second] = &member;
    return kFunctions[slot->second];
}

}  // namespace tarvo::engine
