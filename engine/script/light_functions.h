// Light functions for the members that take and give only scalars. Each is a C function of its own
// that finds its member in a table, where a closure would ask Lua for its upvalue, which costs a
// good part of a short call. The table is compiled once, apart from the binding that uses it.
#pragma once

#include <cstddef>

#include "engine/reflect/type.h"

struct lua_State;

namespace tarvo::engine {

// Twice the members that are described today, for room to grow; a test holds the count below it.
inline constexpr std::size_t kLightFunctions = 512;

// A member that has one function, not a constructor, which takes and gives only scalars.
bool TakesLightFunction(const Member& member);

// The binding's road for such a member, which the light function takes.
int CallDirect(lua_State* L, const Member& member);

// The member's own light function, the same at every call; null once every one has been taken,
// and then the member is called through a closure.
using LightFunction = int (*)(lua_State* L);
LightFunction LightFunctionOf(const Member& member);

}  // namespace tarvo::engine
