// A named thing in the scene: a transform and any number of other components. The scene owns it;
// hold it through Ref<SceneObject>.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/transform.h"

namespace tarvo::engine {

class SceneObject final : public Object {
    struct Private {};

public:
    static void Describe(Class<SceneObject>& c);

    static SceneObject& Create(std::string name, Transform* parent = nullptr);
    // With a rectangle, on its parent's layer.
    static SceneObject& CreateUi(std::string name, Transform* parent = nullptr);

    // The oldest active object of that name. "A/B" is the child B of an object A.
    static SceneObject* Find(std::string_view path);

    SceneObject(Private, std::string name) : name_(std::move(name)) {}
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // An Error once the object is destroyed.
    Transform& GetTransform() const;

    bool IsActive() const { return active_; }
    void SetActive(bool active);
    // Active, under active objects only, and not part of a template.
    bool IsActiveInHierarchy() const { return activeInHierarchy_; }

    int Layer() const { return layer_; }
    void SetLayer(int layer);

    // A template never comes to life, is not found by name and stays through scene loads. These
    // are asked of, and hold for, a whole tree; the setter is for its root.
    bool IsTemplate() const;
    void SetTemplate(bool isTemplate);

    // Keeps a root object, with all that is under it, through scene loads.
    void MakePersistent() { persistent_ = true; }
    bool IsPersistent() const { return persistent_; }

    // Destroy has been asked for, of this or of an object above it, and comes with the frame's end.
    bool IsDoomed() const;
    // Its last hooks are running: it takes no new components or children.
    bool IsBeingDestroyed() const { return dying_; }

    // If the object is active, the component is created and enabled within the call.
    template <class T>
    T& AddComponent() {
        return static_cast<T&>(Attach(Component::Make<T>()));
    }
    Component& AddComponent(const Type& type);

    // In the order they were added, the transform first.
    std::span<const std::shared_ptr<Component>> Components() const { return components_; }

    // T is a component class or any interface that components implement. Searches go depth first
    // and include this object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    Component* GetComponent(const Type& type) const;

    // This object and all under it, parents first. `visit` must leave the hierarchy as it is.
    template <class Visit>
    void ForEachInSubtree(Visit&& visit) {
        visit(*this);
        for (Transform* child : GetTransform().Children()) {
            child->GetSceneObject().ForEachInSubtree(visit);
        }
    }

    // Calls a hook on the created components of this object.
    void Notify(void (Component::*hook)());

    // Calls the described method of that name on each component that has one which takes a text or
    // nothing; false if none has.
    bool SendMessage(std::string_view method, std::string_view text);

private:
    friend class Scene;
    friend class Transform;

    Component& Attach(std::shared_ptr<Component> component);
    void AfterReparenting();
    void RefreshActivity();

    // Calls `visit` on each T at or under this object until it answers true.
    template <class T, class Visit>
    bool Search(bool includeInactive, Visit&& visit) const;

    // Three flags fill the space that Object leaves at its end, the other three the space here.
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool template_ = false;
    std::string name_;
    std::vector<std::shared_ptr<Component>> components_;
    std::size_t sceneIndex_ = 0;
    int layer_ = 0;
    bool persistent_ = false;
    bool doomed_ = false;
    bool dying_ = false;
};

// The number, from 0 to 31, of a named layer. "Default" is 0 and "UI" is 5; any other name takes a
// free number when it is first used.
int LayerNamed(std::string_view name);

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& component : components_) {
        if (T* found = dynamic_cast<T*>(component.get())) return found;
    }
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* at = &GetTransform(); at; at = at->Parent()) {
        const SceneObject& object = at->GetSceneObject();
        if (!includeInactive && !object.activeInHierarchy_) continue;
        if (T* found = object.GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T, class Visit>
bool SceneObject::Search(bool includeInactive, Visit&& visit) const {
    for (const auto& component : components_) {
        if (T* found = dynamic_cast<T*>(component.get()); found && visit(found)) return true;
    }
    for (const Transform* child : GetTransform().Children()) {
        const SceneObject& object = child->GetSceneObject();
        if (!includeInactive && !object.active_) continue;
        if (object.Search<T>(includeInactive, visit)) return true;
    }
    return false;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    T* first = nullptr;
    Search<T>(includeInactive, [&](T* found) { return (first = found) != nullptr; });
    return first;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> all;
    for (const auto& component : components_) {
        if (T* found = dynamic_cast<T*>(component.get())) all.push_back(found);
    }
    return all;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> all;
    Search<T>(includeInactive, [&](T* found) {
        all.push_back(found);
        return false;
    });
    return all;
}

}  // namespace tarvo::engine
