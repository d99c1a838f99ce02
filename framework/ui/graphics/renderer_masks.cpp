/*
 * Lets pixel masks and particle masks work on renderers that are not UI graphics. A group adds an
 * item beside each renderer it finds at creation; the item gives its controller the renderer's
 * main texture, and the controller calls back SetMaterialDirty to put the resulting material on. A
 * particle mask works apart from these, with a quad and a material that all such masks share.
 */
#include "framework/ui/graphics/renderer_masks.h"

#include "engine/reflect/class.h"

namespace tarvo {
namespace {

// Keeps a component that is already there, so a repeated call adds no second one.
template <class T>
T& GetOrAdd(SceneObject& object) {
    T* const present = object.GetComponent<T>();
    return present ? *present : object.AddComponent<T>();
}

const std::shared_ptr<Mesh>& UnitQuad() {
    static auto* const _mesh = new std::shared_ptr<Mesh>;
    if (!IsAlive(*_mesh)) {
        *_mesh = std::make_shared<Mesh>();
        (*_mesh)->SetPositions(
            {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
        (*_mesh)->SetTriangles({0, 3, 1, 1, 3, 2});
    }
    return *_mesh;
}

const std::shared_ptr<Material>& ParticleMaskMaterial() {
    static auto* const _mat = new std::shared_ptr<Material>;
    return Material::Keep(*_mat, "UI/ParticleMask");
}

}  // namespace

void TRendererMaskItem::Describe(Class<TRendererMaskItem>& c) {
    c.Base<Component>()
        .Summary(
            "Brings the renderer on its object under the nearest pixel mask above it, with a kit "
            "material of the same main texture; the renderer does not get its own back.")
        .Method("SetMaterialDirty", &TRendererMaskItem::SetMaterialDirty,
                "puts the kit material on the renderer, if there is one; runs by itself whenever "
                "that material changes");
}

void TRendererMaskItem::SetMaterialDirty() {
    // Without a special material the renderer keeps the one it has.
    if (render && ctrl.specialMaterial) render->SetSharedMaterial(ctrl.specialMaterial->mat);
}

void TRendererMaskItem::OnCreate() {
    // Set before the controller learns of the texture, because SetMaterialDirty needs it. The
    // texture is read now, while the renderer still has its own material.
    render = GetSceneObject().GetComponent<Renderer>();
    if (render && render->SharedMaterial())
        ctrl.SetMainTex(render->SharedMaterial()->MainTexture());
}

void TRendererMaskGroup::Describe(Class<TRendererMaskGroup>& c) {
    c.Base<Component>()
        .Summary(
            "At creation, gives every renderer on and under its object, inactive ones too, a "
            "TRendererMaskItem.")
        .Field("isInit", &TRendererMaskGroup::isInit,
               "true once it has done so; a group saved with it true adds nothing");
}

void TRendererMaskGroup::OnCreate() {
    // The flag is set before the work and can be saved, so a copy of a finished group does not
    // search again. Renderers added later get no item from here.
    if (std::exchange(isInit, true)) return;
    for (const Renderer* renderer : GetSceneObject().GetComponentsInChildren<Renderer>(true)) {
        GetOrAdd<TRendererMaskItem>(renderer->GetSceneObject());
    }
}

void TParticleMask::Describe(Class<TParticleMask>& c) {
    c.Base<Component>()
        .Summary(
            "A quad the size of its rectangle that hides, inside it, the renderers of a greater "
            "sorting order, for particles shown in the UI.")
        .Field("renderQueue", &TParticleMask::renderQueue,
               "its sorting order, set at creation if above 0; 0 keeps the renderer's own");
}

void TParticleMask::OnCreate() {
    auto& renderer = GetOrAdd<MeshRenderer>(GetSceneObject());
    if (renderQueue > 0) renderer.sortingOrder = renderQueue;
    renderer.SetSharedMaterial(ParticleMaskMaterial());
    GetOrAdd<MeshFilter>(GetSceneObject()).mesh = UnitQuad();
}

void TParticleMask::OnRectChanged() {
    // A rectangle of 200 by 80 scales the unit quad to 200 by 80; z stays 1.
    GetTransform().SetLocalScale({GetTransform().GetRect().Size(), 1});
}

}  // namespace tarvo
