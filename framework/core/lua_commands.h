// The two script facilities that need the Lua stack itself: running a chunk from bytes, and letting
// a script's coroutine sleep on a frame routine.
#pragma once

#include "engine/script/vm.h"
#include "framework/core/prelude.h"

namespace tarvo {

// `OrvexCMD.require_bytes(x)` runs a text asset, a byte array or a text, and gives its results.
struct LuaCMDHelper {
    static void reg(Vm& vm);
    static int require_bytes(lua_State* L);
};

// `uCoroutine.create`, `uCoroutine.yield`, `Engine.Yield` and `Engine.Yieldk`.
class LuaCoroutine {
public:
    static void reg(Vm& vm, Component& host);
    static int Yieldk(lua_State* L);
    static void StopAll();

private:
    static inline Ref<Component> mb;
};

}  // namespace tarvo
