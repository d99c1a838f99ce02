/*
 * Two sets of Lua C functions go into the VM's tables: one runs a chunk held in memory, the other
 * lets a script coroutine sleep until a frame routine wakes it. The Lua text wraps Yieldk: it
 * hands over a wake function and then yields, and WaitThenCall calls that function once the wait
 * is over. LuaCoroutine::reg has to add Yieldk before it runs that text, which reads Engine.Yieldk
 * as it starts.
 */
#include "framework/core/lua_commands.h"

#include "engine/content/asset.h"
#include "engine/reflect/convert.h"
#include "engine/script/binding.h"
#include "engine/script/engine_functions.h"
#include "engine/script/output.h"
#include "engine/script/stack.h"

namespace tarvo {
namespace {

constexpr std::string_view kCoroutineBridge = R"lua(
local logError = ...
local Yield = Engine.Yieldk
uCoroutine = uCoroutine or {}

local function resume(co)
    local ok, failure = coroutine.resume(co)
    if not ok then logError(debug.traceback(co, tostring(failure)), co) end
end

function uCoroutine.create(f)
    local co = coroutine.create(f)
    resume(co)
    return co
end

function uCoroutine.yield(x)
    local co, isMain = coroutine.running()
    if isMain then error("Can not yield in main thread", 2) end
    local function wake()
        if coroutine.status(co) == "suspended" then resume(co) end
    end
    if type(x) == "thread" and coroutine.status(x) ~= "dead" then
        repeat
            Yield(nil, wake)
            coroutine.yield()
        until coroutine.status(x) == "dead"
    else
        Yield(x, wake)
        coroutine.yield()
    end
end

Engine.Yield = uCoroutine.yield
)lua";

void AddFunction(Vm& vm, std::string_view table, const char* name, lua_CFunction function) {
    const StackGuard guard(vm.State());
    PushScope(vm.State(), table);
    lua_pushcfunction(vm.State(), function);
    lua_setfield(vm.State(), -2, name);
}

// The routine that failed keeps its stack, where the error was raised.
int LogError(lua_State* L) {
    const char* const line = luaL_checkstring(L, 1);
    ScriptOutput::Error(line);
    lua_State* const routine = lua_tothread(L, 2);
    if (routine && ScriptOutput::onUncaught)
        ScriptOutput::onUncaught(line, SourcesOnStack(routine));
    return 0;
}

// The view borrows from the value or its asset, so the value has to outlive it. Empty for a value
// of another kind.
std::optional<std::string_view> ChunkOf(const Value& value) {
    if (const auto* asset = value.As<TextAsset>()) return AsText(asset->bytes);
    if (value.GetKind() == Kind::Bytes) return AsText(*value.AsBytes());
    if (value.GetKind() == Kind::Text) return value.AsText();
    return std::nullopt;
}

// Both arguments are taken by value, so the routine's own frame keeps them while it sleeps.
Routine WaitThenCall(std::shared_ptr<Wait> wait, Action<> then) {
    if (wait) {
        co_await wait->Begin();
    } else {
        co_await NextFrame{};
    }
    then();
}

}  // namespace

void LuaCMDHelper::reg(Vm& vm) { AddFunction(vm, "OrvexCMD", "require_bytes", &require_bytes); }

int LuaCMDHelper::require_bytes(lua_State* L) {
    const Value source = ReadAny(L, 1);
    const std::optional<std::string_view> chunk = ChunkOf(source);
    // With the argument gone, what the chunk leaves is only its results, and lua_gettop below
    // counts them: `return 1, 2` gives 2.
    lua_settop(L, 0);
    if (!chunk) return Push(L, nullptr);
    if (luaL_loadbuffer(L, chunk->data(), chunk->size(), "tmp require") != LUA_OK ||
        !CallLogged(L, 0, LUA_MULTRET)) {
        return lua_error(L);
    }
    return lua_gettop(L);
}

void LuaCoroutine::reg(Vm& vm, Component& host) {
    mb = host;
    AddFunction(vm, Vm::kEngineTable, "Yieldk", &Yieldk);
    lua_State* const L = vm.State();
    const StackGuard guard(L);
    luaL_loadbuffer(L, kCoroutineBridge.data(), kCoroutineBridge.size(), "=uCoroutine");
    // The chunk's one argument, which it takes from `...` as logError.
    lua_pushcfunction(L, &LogError);
    CallLogged(L, 1, 0);
}

// Suspends nothing itself: it starts the routine and returns, and the script yields right after.
int LuaCoroutine::Yieldk(lua_State* L) {
    return Protect(L, [&] {
        const bool isMain = lua_pushthread(L) == 1;
        lua_pop(L, 1);
        if (isMain) throw Error("should put Yield call into lua coroutine.");
        if (!lua_isfunction(L, 2)) throw Error("Engine.Yieldk: argument 2: expected function");
        const Value awaited = ReadAny(L, 1);
        Wait* const wait = awaited.As<Wait>();
        // What is not a Wait becomes null, which sleeps one frame: `uCoroutine.yield(5)` waits for
        // the next frame, not for five.
        mb->StartRoutine(WaitThenCall(wait ? wait->Share<Wait>() : nullptr,
                                      Convert<Action<>>::From(ReadAny(L, 2))));
        return 0;
    });
}

// A coroutine still asleep is not woken by this: its wake function is simply not called.
void LuaCoroutine::StopAll() {
    if (mb) mb->StopAllRoutines();
}

}  // namespace tarvo
