/*
 * Start-up creates a persistent proxy, runs the binders, registers the built-in script functions
 * and only then gives the proxy the VM and the tick. In each frame the proxy calls the tick, which
 * checks the stack height, releases queued objects and fires timers, and then steps the collector
 * if a collection is due. Destroy cuts the proxy off from the host, and the destructor closes the
 * VM after that.
 */
#include "framework/core/lua_svr.h"

#include <fmt/core.h>

#include <lua.hpp>

#include "engine/content/bundle.h"
#include "engine/reflect/class.h"
#include "engine/script/engine_functions.h"
#include "engine/script/timer.h"
#include "framework/core/lua_commands.h"
#include "framework/core/script_place.h"

namespace tarvo {

void LuaSvrGameObject::Describe(Class<LuaSvrGameObject>& c) {
    c.Base<Component>()
        .Summary(
            "The component on the persistent object \"LuaSvrProxy\" that ticks the script VM "
            "each frame and steps its garbage collector while a collection is due.")
        .Field("state", &LuaSvrGameObject::state, kNotAuthored,
               "the VM whose collector it steps; nil stops the steps")
        .Callback("onUpdate", &LuaSvrGameObject::onUpdate,
                  "runs first in every frame; start-up sets it to the VM's tick, which advances "
                  "the script timers")
        .Method(
            "init", [](LuaSvrGameObject&) {}, "does nothing; kept for scripts")
        .Static("MarkGC", &MarkGC,
                "asks for a collection, stepped from the first frame more than 3 seconds of real "
                "time after the first request; later ones until that cycle ends are absorbed, and "
                "one is due anyway 20 seconds after the last cycle ended");
}

void LuaSvrGameObject::MarkGC() {
    // Only the first request sets the time, so repeated ones cannot put the collection off:
    // requests at 10 and 12 seconds make it due just after 13.
    if (!std::exchange(isMarkGC, true)) prevTime = Time::RealTime();
}

bool LuaSvrGameObject::IsCollectionDue() {
    constexpr double kAfterRequest = 3;
    constexpr double kUnasked = 20;
    const double now = Time::RealTime();
    return (isMarkGC && now - prevTime > kAfterRequest) || now - prevAutoTime >= kUnasked;
}

// A request made before a restart stays marked, but its 3 seconds start again here.
void LuaSvrGameObject::OnCreate() { prevTime = prevAutoTime = Time::RealTime(); }

void LuaSvrGameObject::OnUpdate() {
    constexpr int kStepSize = 128;
    onUpdate();
    if (!state || !IsCollectionDue()) return;
    // LUA_GCSTEP gives 1 when the step ends a cycle. Until then the flag and times stay as they
    // are, so the next frame steps again.
    if (lua_gc(state->State(), LUA_GCSTEP, kStepSize) != 1) return;
    lua_gc(state->State(), LUA_GCRESTART, 0);
    isMarkGC = false;
    prevTime = prevAutoTime = Time::RealTime();
}

LuaSvr::~LuaSvr() {
    Destroy();
    // The VM is shared through RunningVm, so dropping this pointer alone might not close it.
    vm->Close();
}

void LuaSvr::BlockInit(const std::vector<Binder>& binders) {
    SceneObject& proxy = SceneObject::Create("LuaSvrProxy");
    // The proxy comes before doinit, which uses it as the host of the coroutines' waits.
    lgo = ownProxy_ = proxy.AddComponent<LuaSvrGameObject>();
    proxy.MakePersistent();
    Resources::askingPlace = &CallingScriptPlace;
    doBind(binders);
    doinit(LSF_EXTLIB);
    checkTop();
}

void LuaSvr::doBind(const std::vector<Binder>& binders) {
    bindProgress = 2;
    for (std::size_t i = 0; i < binders.size(); ++i) {
        binders[i](*vm);
        // With four binders the values are 2, 26, 51 and 75, then 100. An empty list skips the
        // division.
        bindProgress = 2 + static_cast<int>(98 * (static_cast<float>(i) / binders.size()));
    }
    bindProgress = 100;
}

void LuaSvr::doinit(unsigned flags) {
    vm->Bind(TypeOf<Timer>(), Vm::kEngineTable);
    LuaCMDHelper::reg(*vm);
    LuaCoroutine::reg(*vm, *lgo);
    vm->BindFunctions(TypeOf<EngineFunctions>(), Vm::kEngineTable);
    vm->BindValueTypes();
    if (flags & LSF_EXTLIB) vm->OpenExtensions();
    lgo->state = vm;
    lgo->onUpdate = [this] { tick(); };
    inited = true;
}

bool LuaSvr::StackHeightChanged() {
    const int height = lua_gettop(vm->State());
    // The new height is stored each time, so heights 0, 1, 1, 0 report twice: on the rise and on
    // the fall.
    return std::exchange(errorReported, height) != height;
}

void LuaSvr::checkTop() {
    if (StackHeightChanged()) {
        Log::Error("Some function not remove temp value from lua stack. You should fix it.");
    }
}

void LuaSvr::tick() {
    if (!inited) return;
    if (StackHeightChanged()) {
        // errorReported now holds the present height, which is also the index of the top slot; at
        // 0 there is no slot to name.
        Log::Error(fmt::format(
            "Some function not remove temp value({}) from lua stack. You should fix it.",
            errorReported > 0 ? luaL_typename(vm->State(), errorReported) : "no value"));
    }
    vm->ReleaseQueued();
    Timer::CallDue();
}

void LuaSvr::Destroy() {
    // Clearing inited first makes a second call, such as the destructor's, return at once.
    if (!std::exchange(inited, false) || !ownProxy_) return;
    // The proxy may see another update before it goes.
    ownProxy_->onUpdate = nullptr;
    ownProxy_->state = nullptr;
    engine::Destroy(ownProxy_->GetSceneObject());
    LuaCoroutine::StopAll();
}

}  // namespace tarvo
