// Components that watch the primary pointer wherever it is on the screen.
#pragma once

#include "engine/ui/canvas.h"
#include "framework/core/object_pools.h"
#include "framework/core/prelude.h"

namespace tarvo {

// Shows a copy of a marker for half a second at every press.
class MouseEffect final : public Component {
public:
    static void Describe(Class<MouseEffect>& c);

    void OnUpdate() override;

    Ref<Transform> follow;

private:
    Ref<SceneObject> MakeMarker() const;
    Routine ShowMarker(Vector2 canvasPoint);

    Ref<Canvas> _canvas;
    EasyObjectPool<Ref<SceneObject>> pool{[this] { return MakeMarker(); }};
};

// On a camera: reports presses on colliders that no UI covers.
class ModelClickHandler final : public Component {
public:
    static void Describe(Class<ModelClickHandler>& c);

    void OnStart() override { _camera = GetSceneObject().GetComponent<Camera>(); }
    void OnUpdate() override;

    Action<SceneObject&> onClick;

private:
    Ref<Camera> _camera;
};

// Calls back once when the screen has not been pressed for a while.
class MouseEvent final : public Component {
public:
    static void Describe(Class<MouseEvent>& c);

    void OnEnable() override { startWaitTime = Time::Now(); }
    void OnUpdate() override;

    // In every frame in which the pointer is held.
    Action<> onMouseDown;
    Action<> unclickCallback;
    int unclickTime = 10;
    bool isUnclickWait = false;

private:
    double startWaitTime = 0;
};

// Calls back every `blockCD` seconds for as long as the screen is not pressed.
class InputBlockCD final : public Component {
public:
    static void Describe(Class<InputBlockCD>& c);

    void startCD();
    void stopCD() { working = false; }

    void OnStart() override { blockTime = 0; }
    void OnUpdate() override;

    float blockCD = 0;
    Action<> blockDown;

private:
    float blockTime = 0;
    bool working = false;
};

}  // namespace tarvo
