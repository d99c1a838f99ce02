#include "engine/script/interrupt.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <lua.hpp>

namespace tarvo::engine {
namespace {

// Lock-free, so that a signal handler may read them.
std::atomic<lua_State*> running{nullptr};
std::atomic<const char*> cause{""};
std::atomic<bool> signalled{false};
// What the hook is to do when it comes: it may have been asked for both.
std::atomic<bool> isStopAsked{false};
std::atomic<bool> isAsideAsked{false};
static_assert(std::atomic<lua_State*>::is_always_lock_free &&
              std::atomic<const char*>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free);

const char* SignalName(int signal) {
    switch (signal) {
        case SIGINT: return "by SIGINT";
        case SIGTERM: return "by SIGTERM";
        default: return "by a signal";
    }
}

// Raises the error of an interrupt, at the place of the innermost script line, even where the hook
// comes at the return from a native function.
[[noreturn]] void Stop(lua_State* L) {
    lua_Debug frame{};
    int level = 0;
    while (lua_getstack(L, level++, &frame) && lua_getinfo(L, "Sl", &frame) &&
           frame.currentline <= 0) {
    }
    if (frame.currentline > 0)
        lua_pushfstring(L, "%s:%d: ", frame.short_src, frame.currentline);
    else
        lua_pushliteral(L, "");
    lua_pushfstring(L, "interrupted %s", cause.load());
    lua_concat(L, 2);
    lua_error(L);
    std::abort();
}

// Runs once, in the interrupted coroutine, outside the signal handler.
void OnHook(lua_State* L, lua_Debug*) {
    lua_sethook(L, nullptr, 0, 0);
    if (isAsideAsked.exchange(false) && ScriptInterrupt::aside) ScriptInterrupt::aside();
    if (isStopAsked.exchange(false)) Stop(L);
}

// Call and return events catch a script that sits in native calls; the count catches a plain loop.
void AskHook(std::atomic<bool>& what) {
    if (lua_State* const L = running.load(std::memory_order_relaxed)) {
        what.store(true);
        lua_sethook(L, &OnHook, LUA_MASKCALL | LUA_MASKRET | LUA_MASKCOUNT, 1);
    }
}

// As Lua's own, and with its own message for what is not a coroutine.
int ResumeFollowed(lua_State* L) {
    lua_State* const coroutine = lua_tothread(L, 1);
    luaL_argexpected(L, coroutine, 1, "coroutine");
    const ScriptInterrupt::Running resumed(coroutine);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// A function that coroutine.wrap made, called as the coroutine that it resumes. Its error is
// raised again from here, with the caller's place in front as the function itself would put it.
int CallWrapped(lua_State* L) {
    const ScriptInterrupt::Running resumed(lua_tothread(L, lua_upvalueindex(2)));
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    const int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
    if (status == LUA_OK) return lua_gettop(L);
    if (status != LUA_ERRMEM && lua_type(L, -1) == LUA_TSTRING) {
        luaL_where(L, 1);
        lua_insert(L, -2);
        lua_concat(L, 2);
    }
    return lua_error(L);
}

// The function that Lua's own wrap makes keeps its coroutine as its one upvalue.
int WrapFollowed(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    if (!lua_getupvalue(L, -1, 1) || !lua_isthread(L, -1))
        return luaL_error(L, "wrap made no coroutine");
    lua_pushcclosure(L, &CallWrapped, 2);
    return 1;
}

}  // namespace

void ScriptInterrupt::Request(int signal) noexcept {
    signalled.store(true);
    Request(SignalName(signal));
}

void ScriptInterrupt::Request(const char* why) noexcept {
    cause.store(why);
    AskHook(isStopAsked);
}

bool ScriptInterrupt::WasSignalled() noexcept { return signalled.load(); }

void ScriptInterrupt::RequestAside() noexcept {
    // A hook that a script set for itself (debug.sethook) is left alone; the one who asks looks
    // again between its own steps.
    lua_State* const L = running.load(std::memory_order_relaxed);
    if (L && lua_gethook(L) && lua_gethook(L) != &OnHook) return;
    AskHook(isAsideAsked);
}

// Only the main thread and its signal handler use it, so plain loads and stores serve, and a
// script's call pays for no locked instruction.
ScriptInterrupt::Running::Running(lua_State* L) noexcept
    : outer_(running.load(std::memory_order_relaxed)) {
    running.store(L, std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

ScriptInterrupt::Running::~Running() {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    running.store(outer_, std::memory_order_relaxed);
}

void ScriptInterrupt::FollowCoroutines(lua_State* L) {
    lua_getglobal(L, "coroutine");
    lua_getfield(L, -1, "resume");
    lua_pushcclosure(L, &ResumeFollowed, 1);
    lua_setfield(L, -2, "resume");
    lua_getfield(L, -1, "wrap");
    lua_pushcclosure(L, &WrapFollowed, 1);
    lua_setfield(L, -2, "wrap");
    lua_pop(L, 1);
}

}  // namespace tarvo::engine
