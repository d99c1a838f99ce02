// The host of the app's one script VM, from start-up to the next restart: it binds the classes,
// ticks the VM each frame and paces its garbage collector.
#pragma once

#include <atomic>

#include "engine/script/vm.h"
#include "framework/core/prelude.h"

namespace tarvo {

// Makes one class reachable in a VM.
using Binder = Action<Vm&>;

enum LuaSvrFlag : unsigned { LSF_BASIC = 0, LSF_DEBUG = 1, LSF_EXTLIB = 2, LSF_3RDDLL = 4 };

// The per-frame part of the host, on the persistent object "LuaSvrProxy". On top of Lua's own
// collector it runs one step a frame through a whole cycle, a while after a script has asked for
// one or when the last is long ago.
class LuaSvrGameObject final : public Component {
public:
    static void Describe(Class<LuaSvrGameObject>& c);

    // The first request counts; later ones before the cycle ends are absorbed.
    static void MarkGC();
    static bool IsCollectionDue();

    void OnCreate() override;
    void OnUpdate() override;

    std::shared_ptr<Vm> state;
    Action<> onUpdate;

private:
    // These belong to the process: a request outlives a restart.
    static inline bool isMarkGC = false;
    static inline double prevTime = 0;
    static inline double prevAutoTime = 0;
};

class LuaSvr {
public:
    LuaSvr() = default;
    LuaSvr(const LuaSvr&) = delete;
    // Also closes the VM.
    ~LuaSvr();

    // Null before start-up has made one, and during a restart.
    static std::shared_ptr<Vm> RunningVm() { return lgo ? lgo->state : nullptr; }

    // Everything up to a VM that is ready for scripts. The binders run in their order.
    void BlockInit(const std::vector<Binder>& binders);
    void tick();
    // Removes the per-frame component and stops the coroutines' waits.
    void Destroy();

    const std::shared_ptr<Vm> vm = std::make_shared<Vm>();
    static inline Ref<LuaSvrGameObject> lgo;
    bool inited = false;
    // From 2 to 100.
    std::atomic<int> bindProgress = 0;

private:
    void doBind(const std::vector<Binder>& binders);
    void doinit(unsigned flags);
    void checkTop();
    // True once for each change of the stack's height.
    bool StackHeightChanged();

    int errorReported = 0;
    // `lgo` as well, until a script starts another host.
    Ref<LuaSvrGameObject> ownProxy_;
};

}  // namespace tarvo
