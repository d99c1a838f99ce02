// Small components for the models and effects of a scene.
#pragma once

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "framework/core/prelude.h"

namespace tarvo {

class MaterialSwitcher final : public Component {
public:
    static void Describe(Class<MaterialSwitcher>& c);

    // The first one on or under its object.
    Renderer* Render();
    // Past the end of `mats` nothing changes, and the result is null.
    std::shared_ptr<Material> SwitchMat(int newIndex);

    std::vector<std::shared_ptr<Material>> mats;
    int index = 0;

private:
    Ref<Renderer> _render;
};

// Scrolls a texture of its renderer's material.
class UVAnimation final : public Component {
public:
    static void Describe(Class<UVAnimation>& c);

    void OnCreate() override;
    void OnUpdate() override;

    float uSpeed = 0;
    float vSpeed = 0;
    std::string property = "_MainTex";

private:
    double startTime = 0;
    std::shared_ptr<Material> mat;
};

// Keeps its object turned as a camera is.
class FaceToCamera : public Component {
public:
    static void Describe(Class<FaceToCamera>& c);

    void SetCamera(Camera* camera);

    void OnEnable() override;
    void OnUpdate() override { SetCamera(forceMainCamera ? Camera::Main() : toCamera.Get()); }

    Ref<Camera> toCamera;
    bool forceMainCamera = false;
};

// Keeps its object at another's place in the world, once that has moved for the frame.
class FollowGameObject final : public Component {
public:
    static void Describe(Class<FollowGameObject>& c);

    void OnLateUpdate() override;

    Ref<SceneObject> target;
    Vector3 offset{0};
};

// Undoes the mirroring that its parents bring.
class ForceScale final : public Component {
public:
    static void Describe(Class<ForceScale>& c);

    void OnLateUpdate() override;

    // Only the signs count.
    Vector3 targetScale{1};
};

}  // namespace tarvo
