#include "framework/scene/model_helpers.h"

#include "engine/reflect/class.h"

namespace tarvo {

void MaterialSwitcher::Describe(Class<MaterialSwitcher>& c) {
    c.Base<Component>()
        .Field("mats", &MaterialSwitcher::mats)
        .Field("index", &MaterialSwitcher::index)
        .Property("render", &MaterialSwitcher::Render)
        .Method("SwitchMat", &MaterialSwitcher::SwitchMat);
}

Renderer* MaterialSwitcher::Render() {
    if (!_render) _render = GetSceneObject().GetComponentInChildren<Renderer>(true);
    return _render.Get();
}

std::shared_ptr<Material> MaterialSwitcher::SwitchMat(int newIndex) {
    if (newIndex < 0) throw Error("SwitchMat: the index is negative");
    if (newIndex >= std::ssize(mats)) return nullptr;
    if (!Render()) throw Error("SwitchMat: " + Name() + " has no renderer");
    index = newIndex;
    _render->SetSharedMaterial(mats[index]);
    return mats[index];
}

void UVAnimation::Describe(Class<UVAnimation>& c) {
    c.Base<Component>()
        .Field("uSpeed", &UVAnimation::uSpeed)
        .Field("vSpeed", &UVAnimation::vSpeed)
        .Field("property", &UVAnimation::property);
}

void UVAnimation::OnCreate() {
    startTime = Time::Now();
    if (auto* const rend = GetSceneObject().GetComponent<Renderer>()) mat = rend->OwnMaterial();
}

void UVAnimation::OnUpdate() {
    const auto elapsed = static_cast<float>(Time::Now() - startTime);
    if (IsAlive(mat)) mat->SetTextureOffset(property, Vector2(uSpeed, vSpeed) * elapsed);
}

void FaceToCamera::Describe(Class<FaceToCamera>& c) {
    c.Base<Component>()
        .Field("toCamera", &FaceToCamera::toCamera)
        .Field("forceMainCamera", &FaceToCamera::forceMainCamera)
        .Method("SetCamera", &FaceToCamera::SetCamera);
}

void FaceToCamera::SetCamera(Camera* camera) {
    toCamera = camera;
    if (camera) GetTransform().SetRotation(camera->GetTransform().Rotation());
}

void FaceToCamera::OnEnable() {
    if (!toCamera) toCamera = Camera::Current();
    if (forceMainCamera) toCamera = Camera::Main();
}

void FollowGameObject::Describe(Class<FollowGameObject>& c) {
    c.Base<Component>()
        .Field("target", &FollowGameObject::target)
        .Field("offset", &FollowGameObject::offset);
}

void FollowGameObject::OnLateUpdate() {
    if (target) GetTransform().SetPosition(target->GetTransform().Position() + offset);
}

void ForceScale::Describe(Class<ForceScale>& c) {
    c.Base<Component>().Field("targetScale", &ForceScale::targetScale);
}

void ForceScale::OnLateUpdate() {
    Transform& transform = GetTransform();
    const glm::bvec3 mirrored = glm::lessThan(transform.LossyScale() * targetScale, Vector3(0));
    if (!glm::any(mirrored)) return;
    transform.SetLocalScale(glm::mix(transform.LocalScale(), -transform.LocalScale(), mirrored));
}

}  // namespace tarvo
