/*
 * Keeps the components of scene objects and tells them when their object comes to life, goes
 * quiet, moves in the tree or gets a message. Whether an object lives is a cached flag, which
 * RefreshActivity works out again from the top down after a change of switch, template mark or
 * parent. The flags settle first and the components hear of it afterwards, so a hook sees a tree
 * whose flags agree. New objects go to Scene, which owns them, and take their Transform before any
 * other component.
 */
#include "engine/scene/scene_object.h"

#include <fmt/core.h>

#include <algorithm>
#include <deque>

#include "engine/base/log.h"
#include "engine/base/scope_exit.h"
#include "engine/reflect/class.h"
#include "engine/scene/scene.h"

namespace tarvo::engine {
namespace {

// Valid layer numbers run from 0 to 31; SetLayer checks against this and LayerNamed sizes its
// table by it.
constexpr int kLayerCount = 32;

// Hooks may change the hierarchy, so a subtree's components are listed before any is called.
// Nested calls stack their lists in one store. It grows in blocks, which go again as it shrinks:
// the walk of a large subtree neither copies its list as it grows nor keeps its room afterwards.
template <class List, class Call>
void CallListed(List list, Call call) {
    // Shared by nested calls. If an outer call has listed 5 components and a hook starts a call
    // that lists 3, the inner one uses places 5 to 7 and cuts the store back to 5.
    static std::deque<Component*> stack;
    const std::size_t begin = stack.size();
    const ScopeExit pop([&] { stack.resize(begin); });
    list([](const SceneObject& object) {
        for (const auto& component : object.Components()) stack.push_back(component.get());
    });
    // The end is fixed before the first call, so components that hooks add meanwhile are not
    // visited; Attach reconciles those itself.
    for (std::size_t i = begin, end = stack.size(); i < end; ++i) {
        // An earlier hook may have destroyed this one. The raw pointer can still be asked, because
        // Scene keeps buried components until the end of the frame.
        if (!stack[i]->IsDestroyed()) call(*stack[i]);
    }
}

std::vector<Component*> OfType(std::vector<Component*> components, const Type& type) {
    // The class is known only at run time here, so the reflected type decides instead of a
    // dynamic_cast.
    std::erase_if(components, [&](const Component* c) { return !c->GetType().Is(type); });
    return components;
}

std::vector<Component*> InChildren(SceneObject& self, const Type& type,
                                   std::optional<bool> includeInactive) {
    // A flag left out counts as false, which skips inactive children with all below them.
    return OfType(self.GetComponentsInChildren<Component>(includeInactive.value_or(false)), type);
}

Component* FirstInChildren(SceneObject& self, const Type& type, std::optional<bool> inactive) {
    const std::vector<Component*> all = InChildren(self, type, inactive);
    return all.empty() ? nullptr : all.front();
}

// Unlike the GetComponentInParent template with its default, this also looks at inactive objects.
Component* FirstInParent(SceneObject& self, const Type& type) {
    for (const Transform* at = &self.GetTransform(); at; at = at->Parent()) {
        if (Component* found = at->GetSceneObject().GetComponent(type)) return found;
    }
    return nullptr;
}

}  // namespace

// AddComponent and GetComponent have several forms in C++, so the lambdas pick the ones that take
// a run-time Type.
void SceneObject::Describe(Class<SceneObject>& c) {
    using O = SceneObject;
    c.Summary(
         "An object of the scene: a name, a transform and the components that give it "
         "behaviour; objects form a tree through their transforms.")
        .Constructor(
            [](std::optional<std::string> name) { return &Create(name.value_or("Object")); },
            "a new active object at the top of the scene, named \"Object\" if no name is given")
        .Static("CreateUi", &CreateUi,
                "a new object with a rectangle (name, parent transform), on its parent's layer")
        .Static("Find", &Find,
                "the oldest active object of a name; \"A/B\" is the child B of an object A; nil if "
                "there is none")
        .Static("LayerNamed", &LayerNamed,
                "the number of the layer of a name, which is given one if it has none yet")
        .Field("name", &O::name_, "its name, by which Find and paths know it")
        .Property("active", &O::IsActive, &O::SetActive,
                  "its own switch; it lives only while it and every object above it are active")
        .Property("layer", &O::Layer, &O::SetLayer,
                  "the number of its layer, which cameras draw by (see LayerNamed)")
        .Property("activeInHierarchy", &O::IsActiveInHierarchy, kOutlivesObject,
                  "whether it lives: it and every object above it are active, and it is not a "
                  "template")
        .Property("transform", &O::GetTransform, "its place in the tree and in space")
        .Method("SetActive", &O::SetActive, "sets `active`")
        .Method("MakePersistent", &O::MakePersistent,
                "keeps this top object, with all below it, through scene loads")
        .Method("SendMessage", &O::SendMessage,
                "calls the method of that name, with the text given, on each of its components "
                "that has one; false if none has")
        .Method(
            "AddComponent", [](O& self, const Type& type) { return &self.AddComponent(type); },
            "adds a component of a class, such as TText, and gives it; it starts at once if "
            "the object lives")
        .Method(
            "GetComponent", [](O& self, const Type& type) { return self.GetComponent(type); },
            "its first component of a class or of a class derived from it, or nil")
        .Method(
            "GetComponents",
            [](O& self, const Type& t) { return OfType(self.GetComponents<Component>(), t); },
            "all its components of a class")
        .Method("GetComponentInParent", &FirstInParent,
                "the first component of a class on this object or the nearest one above it, or nil")
        .Method("GetComponentInChildren", &FirstInChildren,
                "the first component of a class on this object or below it, or nil; inactive "
                "objects count only if the flag given is true")
        .Method("GetComponentsInChildren", &InChildren,
                "every component of a class on this object and below it; inactive objects count "
                "only if the flag given is true");
}

SceneObject& SceneObject::Create(std::string name, Transform* parent) {
    SceneObject& object = Scene::Adopt(std::make_shared<SceneObject>(Private{}, std::move(name)));
    // Must be the first component added: GetTransform returns the front of the list, and throws
    // while the list is empty.
    Transform& transform = object.AddComponent<Transform>();
    try {
        transform.SetParent(parent, false);
    } catch (const Error&) {
        // The scene already holds the object, so a refused parent would otherwise leave a stray
        // one at the top.
        DestroyNow(object);
        throw;
    }
    return object;
}

SceneObject& SceneObject::CreateUi(std::string name, Transform* parent) {
    SceneObject& object = Create(std::move(name), parent);
    object.GetTransform().MakeRect();
    object.GetTransform().SetAnchoredPosition({0, 0});
    // Without a parent the object stays on layer 0.
    if (parent) object.layer_ = parent->GetSceneObject().layer_;
    return object;
}

SceneObject* SceneObject::Find(std::string_view path) {
    const std::string_view name = path.substr(0, path.find('/'));
    // "A/B/C" splits into "A" and "B/C". For a plain "A" the start would be 2, past the end, where
    // substr throws; the min brings it back to 1 and the rest is empty.
    const std::string_view rest = path.substr(std::min(name.size() + 1, path.size()));
    SceneObject* oldest = nullptr;
    for (const auto& candidate : Scene::Objects()) {
        if (!candidate->activeInHierarchy_ || candidate->name_ != name) continue;
        const Transform* const at = candidate->GetTransform().Find(rest);
        if (!at || !at->GetSceneObject().activeInHierarchy_) continue;
        // Scene::Objects has no useful order, so every match is compared. The age is that of the
        // object found, not of the path's first part: if two objects A have children B with ids 12
        // and 10, the B with id 10 wins.
        if (!oldest || at->GetSceneObject().InstanceId() < oldest->InstanceId()) {
            oldest = &at->GetSceneObject();
        }
    }
    return oldest;
}

Transform& SceneObject::GetTransform() const {
    // Burying an object empties its component list, so an empty list means that it is gone.
    if (components_.empty()) throw Error("the SceneObject \"" + name_ + "\" has been destroyed");
    return static_cast<Transform&>(*components_.front());
}

void SceneObject::SetActive(bool active) {
    if (std::exchange(active_, active) != active) RefreshActivity();
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) throw Error(fmt::format("there is no layer {}", layer));
    // Setting the same layer again does not count as a change.
    if (std::exchange(layer_, layer) != layer) ++Transform::hierarchyCount_;
}

bool SceneObject::IsTemplate() const { return GetTransform().Root().GetSceneObject().template_; }

void SceneObject::SetTemplate(bool isTemplate) {
    template_ = isTemplate;
    RefreshActivity();
}

bool SceneObject::IsDoomed() const {
    // Answered before the transform is asked for, since GetTransform throws once the object is
    // buried; dying_ stays set from then on.
    if (doomed_ || dying_) return true;
    // Destroy marks just the object it is given, so those above have to be asked too.
    const Transform* const parent = GetTransform().Parent();
    return parent && parent->GetSceneObject().IsDoomed();
}

void SceneObject::RefreshActivity() {
    const auto settle = [](auto& self, SceneObject& object, auto list) -> void {
        const Transform* const parent = object.GetTransform().Parent();
        const bool active = object.active_ && !object.template_ && !object.dying_ &&
                            (!parent || parent->GetSceneObject().activeInHierarchy_);
        // What lies below depends on this flag and on its own switches, so an unchanged flag ends
        // the walk here. Switching on a child of an inactive object stops at once; the child comes
        // to life when its parent does.
        if (std::exchange(object.activeInHierarchy_, active) == active) return;
        ++Transform::hierarchyCount_;
        list(object);
        for (Transform* child : object.GetTransform().Children()) {
            self(self, child->GetSceneObject(), list);
        }
    };
    if (IsDestroyed()) return;
    CallListed([&](auto list) { settle(settle, *this, list); },
               [](Component& component) { component.Reconcile(); });
}

// Components that the move brings to life are created in their new place, and are not told of it.
void SceneObject::AfterReparenting() {
    // Going inactive is settled before OnParentChanged is called, coming to life after it.
    const Transform* const parent = GetTransform().Parent();
    const bool goesInactive = parent && !parent->GetSceneObject().activeInHierarchy_;
    if (goesInactive) RefreshActivity();
    // Hooks run by the refresh above may have destroyed this object, and the walk below needs its
    // transform.
    if (IsDestroyed()) return;
    CallListed([&](auto list) { ForEachInSubtree(list); },
               [](Component& component) {
                   if (component.created_) Guarded([&] { component.OnParentChanged(); });
               });
    RefreshActivity();
}

void SceneObject::Notify(void (Component::*hook)()) {
    // By index, with the size read anew each round, because a hook may add components and so move
    // the list's storage.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        if (component.created_) Guarded([&] { (component.*hook)(); });
    }
}

Component& SceneObject::AddComponent(const Type& type) {
    if (!type.Is(TypeOf<Component>()) || !type.create) {
        throw Error(type.name + " is not a component that can be added");
    }
    // An object has one Transform, so asking for another gives the one it has.
    if (&type == &TypeOf<Transform>()) return GetTransform();
    return Attach(std::static_pointer_cast<Component>(type.create()));
}

Component& SceneObject::Attach(std::shared_ptr<Component> component) {
    // Scene::Remove lists the tree once and relies on nothing joining it afterwards.
    if (dying_) throw Error("the SceneObject \"" + name_ + "\" has been destroyed");
    Component& attached = *components_.emplace_back(std::move(component));
    // Set before Reconcile, which may run hooks that ask for their object. The reference is to the
    // component itself, so it holds even if those hooks make the list grow.
    attached.sceneObject_ = this;
    attached.Reconcile();
    return attached;
}

Component* SceneObject::GetComponent(const Type& type) const {
    for (const auto& component : components_) {
        if (component->GetType().Is(type)) return component.get();
    }
    return nullptr;
}

bool SceneObject::SendMessage(std::string_view method, std::string_view text) {
    const Value argument = Value::Borrow(text);
    const auto takesText = [](const Function& f) {
        return f.parameters.empty() ||
               (f.parameters.size() == 1 && f.parameters[0]->kind == Kind::Text);
    };
    bool received = false;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        const Member* const member = component.GetType().FindMethod(method);
        if (!member) continue;
        // The first overload that takes nothing or a single text is used; a component whose
        // overloads all want something else is passed over.
        const auto function = std::ranges::find_if(member->overloads, takesText);
        if (function == member->overloads.end()) continue;
        // Finding a fitting overload is what counts, whatever the call then does.
        received = true;
        Guarded([&] { (*function)(&component, &argument); });
    }
    return received;
}

int LayerNamed(std::string_view name) {
    static std::array<std::string, kLayerCount> names{"Default", "", "", "", "", "UI"};
    if (name.empty()) throw Error("a layer needs a name");
    // A known name gives its old number; a new one takes the lowest free entry. Entries are not
    // given back, so a number holds for the rest of the run.
    auto layer = std::ranges::find(names, name);
    if (layer == names.end()) layer = std::ranges::find(names, "");
    if (layer == names.end()) throw Error(fmt::format("no layer is left for \"{}\"", name));
    *layer = name;
    return static_cast<int>(layer - names.begin());
}

}  // namespace tarvo::engine
