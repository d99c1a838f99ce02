#include "framework/core/sington_mng.h"

#include <map>
#include <mutex>

#include "engine/reflect/class.h"
#include "engine/tween/tweens.h"

namespace tarvo {
namespace {

using Singletons = std::map<std::type_index, Ref<Component>>;

Singletons map;
Singletons mapDontDestroy;

// Recursive, because a listener may subscribe or leave while the event is raised.
std::recursive_mutex destroyEventMutex;
Event<> destroyEvent;

}  // namespace

void SingtonMng::Describe(Class<SingtonMng>& c) {
    c.Base<Component>().Summary(
        "The registry's component on the persistent object \"SingtonMng\", under which the "
        "framework's one-of-a-kind services live; a restart destroys it, and them with it.");
}

Component& SingtonMng::Obtain(Lifetime lifetime, const std::type_info& type,
                              Component& (*add)(SceneObject&)) {
    Singletons& singletons = lifetime == Lifetime::Process ? mapDontDestroy : map;
    if (const auto known = singletons.find(type); known != singletons.end() && known->second) {
        return *known->second;
    }
    const bool underRoot = lifetime == Lifetime::UntilRestart && type != typeid(SingtonMng);
    SceneObject& object = SceneObject::Create(
        ClassNameOf(type), underRoot ? &GetMono<SingtonMng>().GetTransform() : nullptr);
    if (lifetime == Lifetime::Process) object.MakePersistent();
    Component& component = add(object);
    singletons[type] = component;
    dynamic_cast<ISington&>(component).SingtonInit();
    return component;
}

void SingtonMng::Push(const std::type_info& type, Component& component) {
    if (Contains(type)) throw Error(ClassNameOf(type) + " has its singleton already");
    map[type] = component;
}

bool SingtonMng::Contains(const std::type_info& type) {
    const auto known = map.find(type);
    return known != map.end() && known->second;
}

void SingtonMng::Destroy() { engine::Destroy(GetMono<SingtonMng>().GetSceneObject()); }

ListenerId SingtonMng::OnSingtonMngDestroy::Add(Action<> listener) {
    const std::lock_guard lock(destroyEventMutex);
    return destroyEvent.Add([listener = std::move(listener)] { Guarded(listener); });
}

void SingtonMng::OnSingtonMngDestroy::Remove(ListenerId id) {
    const std::lock_guard lock(destroyEventMutex);
    destroyEvent.Remove(id);
}

void SingtonMng::SingtonInit() { GetSceneObject().MakePersistent(); }

void SingtonMng::OnDestroy() {
    const auto root = map.find(typeid(SingtonMng));
    if (root == map.end() || root->second != Ref<Component>(this)) return;
    Tweens::CancelAll();
    const std::lock_guard lock(destroyEventMutex);
    destroyEvent();
    map.clear();
}

void YieldHelper::Describe(Class<YieldHelper>& c) {
    c.Base<Component>().Summary(
        "The service on which framework routines without a component of their own run, such as "
        "HTTP requests and asset reads; a restart stops them.");
}

}  // namespace tarvo
