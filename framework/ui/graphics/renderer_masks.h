// Masks for the meshes, sprites and effects that are shown among the UI, on a canvas with a camera.
#pragma once

#include "engine/render/renderer.h"
#include "framework/ui/graphics/vantu_controller.h"

namespace tarvo {

// Brings the renderer on its object under the nearest pixel mask, by giving it a kit material with
// the same main texture. The renderer does not get its own material back.
class TRendererMaskItem final : public Component {
public:
    static void Describe(Class<TRendererMaskItem>& c);

    void SetMaterialDirty();

    void OnCreate() override;
    void OnEnable() override { ctrl.OnEnable(); }
    void OnParentChanged() override { ctrl.OnParentChanged(); }
    void OnDestroy() override { ctrl.RemoveMaterail(); }

private:
    VantuController ctrl{
        *this, [](Component& owner) { static_cast<TRendererMaskItem&>(owner).SetMaterialDirty(); }};
    Ref<Renderer> render;
};

// At creation, gives every renderer on and under its object a TRendererMaskItem.
class TRendererMaskGroup final : public Component {
public:
    static void Describe(Class<TRendererMaskGroup>& c);

    void OnCreate() override;

    bool isInit = false;
};

// Hides, inside its rectangle, the renderers of a greater sorting order.
class TParticleMask final : public Component {
public:
    static void Describe(Class<TParticleMask>& c);

    void OnCreate() override;
    void OnEnable() override { OnRectChanged(); }
    void OnRectChanged() override;

    // Its sorting order, if above 0.
    int renderQueue = 0;
};

}  // namespace tarvo
