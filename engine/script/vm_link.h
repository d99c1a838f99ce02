// What a VM shares with the handles into it, and those handles.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/reflect/value.h"

struct lua_State;

namespace tarvo::engine {

struct VmLink : std::enable_shared_from_this<VmLink> {
    // From any of the VM's coroutines.
    static VmLink& Of(lua_State* L);

    // Null once the VM is closed.
    lua_State* main = nullptr;

    // For the cache of objects' script values: the entries made since it was last built, and the
    // values that have not yet been collected.
    std::size_t objectValuesCached = 0;
    std::size_t objectValuesAlive = 0;
    // A collection has ended since the cache was last looked at.
    bool isCacheTrimDue = false;

    // Lua's warnings: off until a script sends "@on", and a message may come in pieces.
    bool isWarning = false;
    std::string warning;

    // A handle may go on any thread, or in the middle of a collection, so it only leaves a note.
    std::mutex mutex;
    std::vector<int> released;
};

std::shared_ptr<ScriptHandle> MakeHandle(lua_State* L, int index);

// False, with nothing pushed, for a handle into another VM.
bool PushHandle(lua_State* L, const ScriptHandle& handle);

}  // namespace tarvo::engine
