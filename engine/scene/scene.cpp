#include "engine/scene/scene.h"

#include <fmt/core.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/base/scratch.h"

namespace tarvo::engine {
namespace {

struct SceneState {
    // The live objects, then those destroyed in this frame: a buried object stays where the scene
    // already has room for it.
    std::vector<std::shared_ptr<SceneObject>> objects;
    std::size_t liveCount = 0;
    std::vector<Ref<Object>> doomed;
    // Destroyed components, in the order they went. Both kinds are kept until no code of this
    // frame can still be running in them. In blocks, so that burying a large tree never holds an
    // old array and its doubled copy at once, and so that the blocks go again as the list empties.
    std::deque<std::shared_ptr<Component>> buried;
    std::optional<int> requestedScene;
    Action<int> build;
};

// Never destroyed: hooks must not run among the destructors of statics. Scene::Clear is the way.
SceneState& State() {
    static SceneState* const state = new SceneState;
    return *state;
}

// Counted first, so that a walk over every object of a large scene takes one list of the size
// it needs.
template <class Predicate>
std::vector<Ref<SceneObject>> OldestFirst(Predicate wanted) {
    const auto objects = Scene::Objects();
    std::vector<Ref<SceneObject>> found;
    found.reserve(std::ranges::count_if(objects, [&](const auto& o) { return wanted(*o); }));
    for (const auto& object : objects) {
        if (wanted(*object)) found.emplace_back(*object);
    }
    std::ranges::sort(found, {}, [](const Ref<SceneObject>& o) { return o->InstanceId(); });
    return found;
}

template <class Predicate>
void DestroyRoots(Predicate wanted) {
    const auto isWantedRoot = [&](SceneObject& o) {
        return !o.GetTransform().Parent() && wanted(o);
    };
    for (const Ref<SceneObject> root : OldestFirst(isWantedRoot)) Destroy(*root);
}

void CheckRemovable(const Component& component) {
    if (dynamic_cast<const Transform*>(&component)) {
        throw Error("a Transform cannot be destroyed on its own: destroy its SceneObject");
    }
}

}  // namespace

void Destroy(SceneObject& object) { Scene::Doom(object); }
void Destroy(Component& component) { Scene::Doom(component); }
void DestroyNow(SceneObject& object) { Scene::Remove(object); }
void DestroyNow(Component& component) { Scene::Remove(component); }

std::span<const std::shared_ptr<SceneObject>> Scene::Objects() {
    return std::span(State().objects).first(State().liveCount);
}

void Scene::RequestLoad(int index) { State().requestedScene = index; }

void Scene::SetBuilder(Action<int> build) { State().build = std::move(build); }

void Scene::SendMessage(std::string_view objectName, std::string_view method,
                        std::string_view text) {
    SceneObject* const receiver = SceneObject::Find(objectName);
    if (!receiver || !receiver->SendMessage(method, text)) {
        Log::Error(fmt::format("nothing on \"{}\" takes the message {}", objectName, method));
    }
}

void Scene::Broadcast(const Action<Component&>& call) {
    for (const auto object : OldestFirst(std::mem_fn(&SceneObject::IsActiveInHierarchy))) {
        for (std::size_t i = 0; object && i < object->components_.size(); ++i) {
            Component& component = *object->components_[i];
            if (component.created_) Guarded([&] { call(component); });
        }
    }
}

void Scene::EndFrame() {
    DestroyDoomed();
    if (const std::optional<int> index = std::exchange(State().requestedScene, std::nullopt)) {
        DestroyRoots([](SceneObject& root) { return !root.persistent_ && !root.template_; });
        DestroyDoomed();
        Guarded([&] { State().build(*index); });
    }
}

// Templates go last, because last hooks may still use them. Those hooks may also make objects.
void Scene::Clear() {
    constexpr int kRounds = 8;
    State().requestedScene.reset();
    for (int round = 0; round < kRounds && State().liveCount > 0; ++round) {
        DestroyRoots([&](SceneObject& root) { return round > 0 || !root.template_; });
        DestroyDoomed();
    }
}

SceneObject& Scene::Adopt(std::shared_ptr<SceneObject> object) {
    object->InstanceId();  // Taken now, so that ids tell objects' ages.
    SceneState& state = State();
    auto& objects = state.objects;
    objects.push_back(std::move(object));
    // The first buried object, if any, makes way for it.
    if (objects.size() - 1 > state.liveCount) std::swap(objects[state.liveCount], objects.back());
    objects[state.liveCount]->sceneIndex_ = state.liveCount;
    return *objects[state.liveCount++];
}

void Scene::Doom(SceneObject& object) {
    if (!std::exchange(object.doomed_, true)) State().doomed.emplace_back(object);
}

void Scene::Doom(Component& component) {
    CheckRemovable(component);
    if (!std::exchange(component.doomed_, true)) State().doomed.emplace_back(component);
}

// By index, because last hooks may destroy more.
void Scene::DestroyDoomed() {
    SceneState& state = State();
    for (std::size_t i = 0; i < state.doomed.size(); ++i) {
        Object* const doomed = state.doomed[i].Get();
        if (auto* object = dynamic_cast<SceneObject*>(doomed)) Remove(*object);
        if (auto* component = dynamic_cast<Component*>(doomed)) Remove(*component);
    }
    ClearScratch(state.doomed);
    // One at a time, since a destructor may still bury or make objects.
    while (state.objects.size() > state.liveCount) {
        const std::shared_ptr<Object> last = std::move(state.objects.back());
        state.objects.pop_back();
    }
    while (!state.buried.empty()) {
        const std::shared_ptr<Object> last = std::move(state.buried.back());
        state.buried.pop_back();
    }
}

// The whole subtree is disabled, then all its last hooks run, and only then does any of it go.
// Nothing joins or leaves a tree that is being destroyed, so its own list serves both rounds of
// hooks: the whole tree goes inactive first, then the components of each object hear of it.
void Scene::Remove(SceneObject& root) {
    if (root.dying_) return;
    std::size_t size = 0;
    root.ForEachInSubtree([&](SceneObject&) { ++size; });
    std::vector<SceneObject*> subtree;
    subtree.reserve(size);
    root.ForEachInSubtree([&](SceneObject& object) {
        object.dying_ = true;
        subtree.push_back(&object);
    });
    // Those that were active are told, and no others: the rest go with their last hooks.
    std::vector<bool> wasActive(subtree.size());
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        wasActive[i] = std::exchange(subtree[i]->activeInHierarchy_, false);
        if (wasActive[i]) ++Transform::hierarchyCount_;
    }
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        auto& components = subtree[i]->components_;
        for (std::size_t c = 0; wasActive[i] && c < components.size(); ++c) {
            components[c]->Reconcile();
        }
    }
    for (SceneObject* object : subtree) {
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            RunLastHooks(*object->components_[i]);
        }
    }
    // A hook may have destroyed an object further up, and this subtree with it.
    if (root.IsDestroyed()) return;

    Transform* const parent = root.GetTransform().Parent();
    root.GetTransform().Relink(nullptr);
    for (SceneObject* object : subtree) {
        if (!object->IsDestroyed()) Bury(*object);
    }
    if (parent) parent->GetSceneObject().Notify(&Component::OnChildrenChanged);
}

void Scene::Remove(Component& component) {
    CheckRemovable(component);
    if (component.dying_ || component.GetSceneObject().dying_) return;
    RunLastHooks(component);
    if (component.IsDestroyed()) return;
    auto shared = component.Share<Component>();
    std::erase(component.sceneObject_->components_, shared);
    Bury(std::move(shared));
}

void Scene::RunLastHooks(Component& component) {
    if (std::exchange(component.dying_, true)) return;
    component.Reconcile();
    if (component.created_) Guarded([&] { component.OnDestroy(); });
}

void Scene::Bury(SceneObject& object) {
    object.GetTransform().parent_ = nullptr;
    object.GetTransform().children_.clear();
    for (auto& component : std::exchange(object.components_, {})) Bury(std::move(component));
    object.MarkDestroyed();

    SceneState& state = State();
    auto& objects = state.objects;
    const std::size_t lastLive = --state.liveCount;
    if (object.sceneIndex_ != lastLive) {
        objects[lastLive]->sceneIndex_ = object.sceneIndex_;
        std::swap(objects[object.sceneIndex_], objects[lastLive]);
    }
}

void Scene::Bury(std::shared_ptr<Component> component) {
    component->sceneObject_ = nullptr;
    component->MarkDestroyed();
    State().buried.push_back(std::move(component));
}

}  // namespace tarvo::engine
