/*
 * Small components that each adjust the renderer or the transform of their own object and share no
 * state with one another. The material swap runs when it is called, while the others work every
 * frame. Following and the mirroring fix wait for the late update, because they read transforms
 * that other components may still move during the ordinary update.
 */
#include "framework/scene/model_helpers.h"

#include "engine/reflect/class.h"

namespace tarvo {

void MaterialSwitcher::Describe(Class<MaterialSwitcher>& c) {
    c.Base<Component>()
        .Summary("Swaps the material of a renderer from a list.")
        .Field("mats", &MaterialSwitcher::mats,
               "the materials that SwitchMat chooses from by 0-based index")
        .Field("index", &MaterialSwitcher::index, "the 0-based index switched to last")
        .Property("render", &MaterialSwitcher::Render,
                  "the first renderer on or below its object, inactive ones too")
        .Method("SwitchMat", &MaterialSwitcher::SwitchMat,
                "gives the renderer the material at a 0-based index and gives it; nil past the "
                "end");
}

Renderer* MaterialSwitcher::Render() {
    // The renderer is looked up at the first use, and again whenever the kept reference has become
    // empty.
    if (!_render) _render = GetSceneObject().GetComponentInChildren<Renderer>(true);
    return _render.Get();
}

// The checks come before any change, so a call that throws or returns null leaves index and the
// renderer as they were. With three materials, 2 is the last that works, 3 gives null and -1
// throws.
std::shared_ptr<Material> MaterialSwitcher::SwitchMat(int newIndex) {
    if (newIndex < 0) throw Error("SwitchMat: the index is negative");
    if (newIndex >= std::ssize(mats)) return nullptr;
    if (!Render()) throw Error("SwitchMat: " + Name() + " has no renderer");
    index = newIndex;
    // `_render` can be used directly here because the call to Render above has just filled it.
    _render->SetSharedMaterial(mats[index]);
    return mats[index];
}

void UVAnimation::Describe(Class<UVAnimation>& c) {
    c.Base<Component>()
        .Summary("Scrolls a texture of its renderer's own material.")
        .Field("uSpeed", &UVAnimation::uSpeed, "the offset across, a second, in texture widths")
        .Field("vSpeed", &UVAnimation::vSpeed, "the offset up, a second, in texture heights")
        .Field("property", &UVAnimation::property, "the texture's name in the shader");
}

void UVAnimation::OnCreate() {
    startTime = Time::Now();
    // Only the object itself is searched, not its children as in MaterialSwitcher.
    if (auto* const rend = GetSceneObject().GetComponent<Renderer>()) mat = rend->OwnMaterial();
}

void UVAnimation::OnUpdate() {
    // The subtraction is done in double and only the difference is narrowed, so a large clock
    // value does not cost precision.
    const auto elapsed = static_cast<float>(Time::Now() - startTime);
    // The offset comes from the whole time since creation and is not added up frame by frame: a
    // uSpeed of 0.5 gives 1.5 after 3 seconds.
    if (IsAlive(mat)) mat->SetTextureOffset(property, Vector2(uSpeed, vSpeed) * elapsed);
}

void FaceToCamera::Describe(Class<FaceToCamera>& c) {
    c.Base<Component>()
        .Summary("Turns its object every frame to the rotation of a camera.")
        .Field("toCamera", &FaceToCamera::toCamera,
               "the camera; when unset, the one drawing when it is enabled")
        .Field("forceMainCamera", &FaceToCamera::forceMainCamera, "whether the main camera is used")
        .Method("SetCamera", &FaceToCamera::SetCamera,
                "sets the camera and turns the object to it at once");
}

// Null clears the camera and leaves the rotation alone. OnUpdate comes through here too, so with
// forceMainCamera set, toCamera is overwritten with the main camera every frame.
void FaceToCamera::SetCamera(Camera* camera) {
    toCamera = camera;
    if (camera) GetTransform().SetRotation(camera->GetTransform().Rotation());
}

void FaceToCamera::OnEnable() {
    if (!toCamera) toCamera = Camera::Current();
    // This comes second so that the main camera wins over both a camera set earlier and the
    // current one.
    if (forceMainCamera) toCamera = Camera::Main();
}

void FollowGameObject::Describe(Class<FollowGameObject>& c) {
    c.Base<Component>()
        .Summary("Keeps its object at another object's place, after all updates.")
        .Field("target", &FollowGameObject::target,
               "the object to follow; while nil, it stays where it is")
        .Field("offset", &FollowGameObject::offset, "added to the target's world position");
}

void FollowGameObject::OnLateUpdate() {
    // The offset is added in world axes, so it does not turn with the target.
    if (target) GetTransform().SetPosition(target->GetTransform().Position() + offset);
}

void ForceScale::Describe(Class<ForceScale>& c) {
    c.Base<Component>()
        .Summary("Keeps its object from being shown mirrored by the scales above it.")
        .Field("targetScale", &ForceScale::targetScale,
               "the signs its world scale must have on each axis");
}

void ForceScale::OnLateUpdate() {
    Transform& transform = GetTransform();
    // A product below zero means that the world scale has the wrong sign on that axis. A zero in
    // either factor never counts as mirrored.
    const glm::bvec3 mirrored = glm::lessThan(transform.LossyScale() * targetScale, Vector3(0));
    if (!glm::any(mirrored)) return;
    // Only the marked axes change sign and the sizes stay. Under a parent scaled by -1 in x, a
    // local (3, 1, 1) becomes (-3, 1, 1), which is 3 again in the world, so the next frame finds
    // nothing to do.
    transform.SetLocalScale(glm::mix(transform.LocalScale(), -transform.LocalScale(), mirrored));
}

}  // namespace tarvo
