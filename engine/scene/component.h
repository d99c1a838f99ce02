// A piece of behaviour on a scene object. A subclass overrides the hooks that it needs, and the
// frame loop visits only the components that have the hook in question. A hook that throws is
// logged, and the frame goes on.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/reflect/object.h"
#include "engine/scene/routine.h"

namespace tarvo::engine {

class SceneObject;
class Transform;

class Component : public Object {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    static void Describe(Class<Component>& c);

    // SceneObject::AddComponent makes components through this.
    template <class T>
    static std::shared_ptr<T> Make();

    // Not available in a constructor, and an Error once the component is destroyed.
    SceneObject& GetSceneObject() const {
        if (!sceneObject_) ThrowDetached();
        return *sceneObject_;
    }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // True from OnEnable until OnDisable.
    bool IsActiveAndEnabled() const { return live_; }
    // True from OnCreate on. A component of a template, or of an object never active, is not.
    bool IsCreated() const { return created_; }
    // Destroy has been asked for, of this or of an object above it, and comes with the frame's end.
    bool IsDoomed() const;

    // The first step runs inside this call. The routine ends when this component is destroyed or
    // its object deactivated, not when it is merely disabled. On an inactive object nothing starts
    // and an error is logged.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // When the object is first active in the hierarchy, whether or not the component is enabled.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    // Once, before the component's first update.
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    // Where the immediate-mode GUI is drawn.
    virtual void OnGui() {}
    virtual void OnDisable() {}
    // Only after OnCreate. Everything that goes with the component is still there.
    virtual void OnDestroy() {}

    // These reach every created component, active or not.
    // Its object, or one above it, has a new parent.
    virtual void OnParentChanged() {}
    // Its object gained or lost a child, or its children changed order.
    virtual void OnChildrenChanged() {}
    // Its object's rectangle has a new size or pivot.
    virtual void OnRectChanged() {}

    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppFocus(bool /*focused*/) {}
    virtual void OnAppQuit() {}

private:
    friend class HookList;
    friend class Scene;
    friend class SceneObject;
    friend struct detail::RunningRoutine;

    enum Hook { kStart, kUpdate, kLateUpdate, kGui, kHookCount };
    // What `&T::OnUpdate` is unless T, or a class between, overrides it.
    using Inherited = void (Component::*)();

    // Runs the hooks that lead from the component's state to the one that it should be in. A hook
    // may change that again, so this is safe to call at any time and any number of times.
    void Reconcile();
    void SetLive(bool live);
    [[noreturn]] void ThrowDetached() const;

    SceneObject* sceneObject_ = nullptr;
    std::array<bool, kHookCount> hasHook_{};
    // Its place in each hook's list, counted from 1; 0 while it is not listed.
    std::array<std::uint32_t, kHookCount> listed_{};
    int runningRoutines_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    bool doomed_ = false;
    bool dying_ = false;
};

template <class T>
std::shared_ptr<T> Component::Make() {
    auto component = std::make_shared<T>();
    static_cast<Component&>(*component).hasHook_ = {!requires {Inherited{&T::OnStart};
}
, !requires { Inherited{&T::OnUpdate}; }
, !requires { Inherited{&T::OnLateUpdate}; }
, !requires { Inherited{&T::OnGui}; }
,
};  // namespace tarvo::engine
return component;
}

}  // namespace tarvo::engine
