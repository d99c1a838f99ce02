// What a script looked for and did not find: a member that a class lacks, a global that is nil.
// Such a miss is silent, a nil, and the error that follows it names neither the class nor what was
// meant; these notes let that error say both.
#pragma once

#include <lua.hpp>
#include <string>
#include <string_view>

#include "engine/reflect/type.h"

namespace tarvo::engine {

// "; did you mean SetText?", or nothing when no member of the class is close.
std::string NearestMember(const Type& type, std::string_view name);

// A class's lookup calls this with the key that is none of its members.
void NoteMissedMember(lua_State* L, const Type& type, int key);
// Reads of a global that is nil leave their name and place from now on.
void WatchMissedGlobals(lua_State* L);

// What to add to a script error that comes of a miss at its place, or nothing:
// ": TText has no member SetTxt; did you mean SetText?".
std::string NoteOnScriptError(lua_State* L, std::string_view error);
// What to add where a class was expected and nil came, from a script's read of a global at the
// place of the call: " (the global Mediatr is nil; did you mean Mediator?)", or nothing.
std::string NoteOnNilClass(lua_State* L);

}  // namespace tarvo::engine
