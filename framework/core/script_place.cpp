#include "framework/core/script_place.h"

#include <fmt/core.h>

#include <lua.hpp>

#include "framework/core/lua_svr.h"

namespace tarvo {
namespace {

// The coroutine that the innermost call of `L` runs, when that call is a resume: its first
// argument is a thread that is running a call of its own.
lua_State* ResumedBy(lua_State* L) {
    lua_Debug frame;
    if (!lua_getstack(L, 0, &frame) || !lua_checkstack(L, 1)) return nullptr;
    lua_State* thread = nullptr;
    if (lua_getlocal(L, &frame, 1)) {
        thread = lua_tothread(L, -1);
        lua_pop(L, 1);
    }
    lua_Debug inner;
    const bool runs =
        thread && thread != L && lua_status(thread) == LUA_OK && lua_getstack(thread, 0, &inner);
    return runs ? thread : nullptr;
}

}  // namespace

std::string CallingScriptPlace() {
    const std::shared_ptr<Vm> vm = LuaSvr::RunningVm();
    lua_State* L = nullptr;
    try {
        if (vm) L = vm->State();
    } catch (const Error&) {
        // Closed in a restart: nothing runs in it.
    }
    if (!L) return "";
    // Coroutines resume each other, but never in a ring.
    for (int depth = 0; depth < 200; ++depth) {
        lua_State* const resumed = ResumedBy(L);
        if (!resumed) break;
        L = resumed;
    }
    lua_Debug frame;
    for (int level = 0; lua_getstack(L, level, &frame); ++level) {
        lua_getinfo(L, "Sl", &frame);
        if (frame.currentline > 0) return fmt::format("{}:{}", frame.short_src, frame.currentline);
    }
    return "";
}

}  // namespace tarvo
