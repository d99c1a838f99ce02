// The tables and metatables through which scripts reach described classes. Each is built from the
// description when it is first needed.
#pragma once

#include <string_view>

#include "engine/reflect/type.h"

struct lua_State;

namespace tarvo::engine {

// Has the statics and the methods of the class and its bases; calling it constructs.
void PushClassTable(lua_State* L, const Type& type);
void PushInstanceMetatable(lua_State* L, const Type& type);

// The function that checks a script's arguments and calls the member.
void PushMethod(lua_State* L, const Member& member);

// The global table of that name, made if there is none; the globals themselves for "".
void PushScope(lua_State* L, std::string_view name);

}  // namespace tarvo::engine
