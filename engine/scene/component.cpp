/*
 * Turns a component's own switch and its object's state into hook calls. SetEnabled leads to
 * Reconcile, which runs OnCreate once, stops the routines when the object is out of play, and has
 * SetLive change the per-frame lists and call OnEnable or OnDisable. The new state is recorded
 * before a hook runs, so a hook may change it again.
 */
#include "engine/scene/component.h"

#include "engine/base/log.h"
#include "engine/reflect/class.h"
#include "engine/scene/hook_list.h"
#include "engine/scene/scene_object.h"

namespace tarvo::engine {

void Component::Describe(Class<Component>& c) {
    c.Summary(
         "A part of a scene object that gives it behaviour; every framework component "
         "derives from it.")
        .Property("enabled", &Component::IsEnabled, &Component::SetEnabled,
                  "its own switch: a disabled component gets no per-frame calls")
        .Property("isActiveAndEnabled", &Component::IsActiveAndEnabled, kOutlivesObject,
                  "whether it is enabled and its object lives")
        .Property("name", &Component::Name, "the name of its object")
        .Property("sceneObject", &Component::GetSceneObject, "the object it belongs to")
        .Property("transform", &Component::GetTransform, "its object's transform")
        .Method(
            "GetComponent",
            [](Component& self, const Type& type) {
                return self.GetSceneObject().GetComponent(type);
            },
            "its object's first component of a class, or nil");
}

Transform& Component::GetTransform() const { return GetSceneObject().GetTransform(); }

const std::string& Component::Name() const { return GetSceneObject().Name(); }

void Component::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Reconcile();
}

bool Component::IsDoomed() const { return doomed_ || !sceneObject_ || sceneObject_->IsDoomed(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    // The component's own switch is not asked, so a disabled component can start routines.
    if (GetSceneObject().IsActiveInHierarchy() && !dying_) {
        return Routines::Start(*this, std::move(routine));
    }
    Log::Error(GetType().name + " cannot start a routine: \"" + Name() + "\" is inactive");
    return {};
}

void Component::StopAllRoutines() {
    // The count spares a walk over the whole routine list.
    if (runningRoutines_ > 0) Routines::StopAll(*this);
}

void Component::Reconcile() {
    const auto inPlay = [this] {
        return sceneObject_ && sceneObject_->IsActiveInHierarchy() && !dying_;
    };
    // Marked before the call, so a nested Reconcile cannot run OnCreate twice. inPlay is asked
    // again below, because the hook may have changed the answer.
    if (inPlay() && !std::exchange(created_, true)) Guarded([this] { OnCreate(); });
    if (!inPlay()) StopAllRoutines();
    SetLive(inPlay() && enabled_);
}

void Component::SetLive(bool live) {
    if (std::exchange(live_, live) == live) return;
    if (live) {
        // Listed before the hook: if OnEnable disables the component, the nested call finds it on
        // the lists and takes it off.
        HookList::Enlist(*this);
        Guarded([this] { OnEnable(); });
    } else {
        HookList::Delist(*this);
        Guarded([this] { OnDisable(); });
    }
}

void Component::ThrowDetached() const {
    throw Error("the " + GetType().name +
                (IsDestroyed() ? " has been destroyed" : " is not on a scene object"));
}

}  // namespace tarvo::engine
