// The owner of all scene objects: their destruction, and the loading of scenes.
#pragma once

#include <span>
#include <string_view>

#include "engine/base/event.h"
#include "engine/scene/scene_object.h"

namespace tarvo::engine {

// Marks an object, with all that is under it, or a component. It works on until the end of the
// frame; then its last hooks run and every Ref to it reads as null.
void Destroy(SceneObject& object);
void Destroy(Component& component);

// The same at once. The memory still stays until the end of the frame, so `this` remains valid.
void DestroyNow(SceneObject& object);
void DestroyNow(Component& component);

class Scene {
public:
    // In no particular order, templates included.
    static std::span<const std::shared_ptr<SceneObject>> Objects();

    // At the end of the frame, destroys every root that is not persistent and builds the scene.
    static void RequestLoad(int index);
    // What builds the objects of a scene.
    static void SetBuilder(Action<int> build);

    // Delivers a message from outside to the active object of that name; logs if nobody takes it.
    static void SendMessage(std::string_view objectName, std::string_view method,
                            std::string_view text);

    // Calls every created component of an active object, the oldest objects first.
    static void Broadcast(const Action<Component&>& call);

    // For the frame loop: the deferred destruction, then a requested load.
    static void EndFrame();
    // Destroys everything, persistent objects and templates too.
    static void Clear();

private:
    friend class SceneObject;
    friend void Destroy(SceneObject&);
    friend void Destroy(Component&);
    friend void DestroyNow(SceneObject&);
    friend void DestroyNow(Component&);

    static SceneObject& Adopt(std::shared_ptr<SceneObject> object);
    static void Doom(SceneObject& object);
    static void Doom(Component& component);
    static void Remove(SceneObject& root);
    static void Remove(Component& component);
    static void RunLastHooks(Component& component);
    static void Bury(SceneObject& object);
    static void Bury(std::shared_ptr<Component> component);
    static void DestroyDoomed();
};

}  // namespace tarvo::engine
