#include "framework/ui/graphics/renderer_masks.h"

#include "engine/reflect/class.h"

namespace tarvo {
namespace {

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
    c.Base<Component>().Method("SetMaterialDirty", &TRendererMaskItem::SetMaterialDirty);
}

void TRendererMaskItem::SetMaterialDirty() {
    if (render && ctrl.specialMaterial) render->SetSharedMaterial(ctrl.specialMaterial->mat);
}

void TRendererMaskItem::OnCreate() {
    render = GetSceneObject().GetComponent<Renderer>();
    if (render && render->SharedMaterial()) ctrl._mainTex = render->SharedMaterial()->MainTexture();
}

void TRendererMaskGroup::Describe(Class<TRendererMaskGroup>& c) {
    c.Base<Component>().Field("isInit", &TRendererMaskGroup::isInit);
}

void TRendererMaskGroup::OnCreate() {
    if (std::exchange(isInit, true)) return;
    for (const Renderer* renderer : GetSceneObject().GetComponentsInChildren<Renderer>(true)) {
        GetOrAdd<TRendererMaskItem>(renderer->GetSceneObject());
    }
}

void TParticleMask::Describe(Class<TParticleMask>& c) {
    c.Base<Component>().Field("renderQueue", &TParticleMask::renderQueue);
}

void TParticleMask::OnCreate() {
    auto& renderer = GetOrAdd<MeshRenderer>(GetSceneObject());
    if (renderQueue > 0) renderer.sortingOrder = renderQueue;
    renderer.SetSharedMaterial(ParticleMaskMaterial());
    GetOrAdd<MeshFilter>(GetSceneObject()).mesh = UnitQuad();
}

void TParticleMask::OnRectChanged() {
    GetTransform().SetLocalScale({GetTransform().GetRect().Size(), 1});
}

}  // namespace tarvo
