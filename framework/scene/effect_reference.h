// Effects among the UI: live copies of their templates, drawn in the order of the canvas.
#pragma once

#include "engine/animation/clip_player.h"
#include "framework/core/prelude.h"

namespace tarvo {

// Every time it is enabled it makes a fresh copy of `refer` under itself, and shows it a frame or
// `delay` seconds later.
class EffectReference final : public Component {
public:
    static void Describe(Class<EffectReference>& c);

    // For a whole subtree, and for the copies that its references are yet to make unless they name
    // a layer of their own.
    static void SetLayer(Transform& root, std::string_view name);

    // The copy, which is made now, hidden, if there is none yet.
    SceneObject* Instance();
    void SetChildrenActive(bool value);
    // The first in the copy.
    ClipPlayer* ChildrenAnimation();

    void OnEnable() override { StartRoutine(CreateAndShow()); }
    void OnDisable() override;

    Ref<SceneObject> refer;
    Ref<SceneObject> _instance;
    Action<> createEvent;
    float delay = 0;
    bool isForceLayer = false;
    std::optional<std::string> layerName;
    // The copy's renderers get `forceOrder`, or else with `autoOrder` their own order less
    // `startAutoOrder`, on top of the root canvas's.
    bool isForceOrder = false;
    int forceOrder = 0;
    bool autoOrder = true;
    int startAutoOrder = 0;

private:
    Routine CreateAndShow();
    void Create();
    void SortAmongCanvas(SceneObject& copy) const;

    bool childrenActive = true;
    bool setChildrenActive = false;
    Ref<ClipPlayer> _animation;
};

class SetRendererQueue final : public Component {
public:
    static void Describe(Class<SetRendererQueue>& c);

    // For every renderer under the object, and as the `forceOrder` of every effect reference.
    static void SetOrder(SceneObject& object, int order);

    void OnCreate() override;

    // -1 leaves the orders as they are.
    int sortingOrder = -1;
};

}  // namespace tarvo
