#include "framework/scene/skeleton_graphic.h"

#include "engine/reflect/class.h"

namespace tarvo {

void SkeletonGraphic::Describe(Class<SkeletonGraphic>& c) {
    using Self = SkeletonGraphic;
    c.Base<TRawImage>()
        .Field("skeletonData", &Self::skeletonData)
        .Field("initialSkinName", &Self::initialSkinName)
        .Field("initialFlipX", &Self::initialFlipX)
        .Field("initialFlipY", &Self::initialFlipY)
        .Field("startingAnimation", &Self::startingAnimation)
        .Field("startingLoop", &Self::startingLoop)
        .Field("timeScale", &Self::timeScale)
        .Field("freeze", &Self::freeze)
        .Field("unscaledTime", &Self::unscaledTime)
        .Field("fps", &Self::fps)
        .Field("forceSpineMaterail", &Self::forceSpineMaterail)
        .Property(
            "overrideTexture", [](Self& self) { return self.overrideTexture_; },
            [](Self& self, std::shared_ptr<Texture> texture) {
                self.overrideTexture_ = std::move(texture);
                self.SetMaterialDirty();
            })
        .Property("state", &Self::State)
        .Method("Initialize", &Self::Initialize)
        .Method("Advance", &Self::Advance)
        .Method("SetForceSpineMaterial", &Self::SetForceSpineMaterial);
}

void SkeletonGraphic::Initialize(bool overwrite) {
    if (!skeletonData || (skeleton_ && !overwrite)) return;
    if (state_) state_->DropCallbacks();
    const Vector2 mirror(initialFlipX ? -1 : 1, initialFlipY ? -1 : 1);
    skeleton_ = std::make_unique<Skeleton>(skeletonData, mirror);
    skeleton_->WearSkins({&initialSkinName, 1});
    state_ = std::make_shared<SkeletonState>(skeletonData);
    if (!startingAnimation.empty()) {
        Guarded([this] { state_->Play(0, startingAnimation, startingLoop); });
    }
    Advance(0);
    SetAllDirty();
}

void SkeletonGraphic::Advance(float seconds) {
    // A track's callback may initialise the graphic anew.
    const std::shared_ptr<SkeletonState> running = state_;
    if (!running) return;
    running->Update(seconds * timeScale);
    poseChanged_ |= skeleton_->TakePose(*state_);
}

void SkeletonGraphic::SetForceSpineMaterial() {
    forceSpineMaterail = true;
    SetMaterialDirty();
}

std::shared_ptr<Material> SkeletonGraphic::GetMaterial() const {
    if (forceSpineMaterail) return TRawImage::GetMaterial();
    return ctrl.MaterialOr(TEffectUtils::DefaultSpineGraphicMaterial());
}

std::shared_ptr<Texture> SkeletonGraphic::MainTexture() const {
    if (!IsAlive(overrideTexture_)) overrideTexture_ = TRawImage::GetMaterial()->MainTexture();
    if (IsAlive(overrideTexture_)) return overrideTexture_;
    return skeleton_ ? skeleton_->Data().GetTexture() : Texture::White();
}

void SkeletonGraphic::FillMesh(MeshBuilder& mesh) {
    if (!skeleton_) return;
    skeleton_->FillMesh(mesh, GetColor());
    if (IsAlive(selfMask)) TEffectUtils::ApplyPicMask(GetSceneObject(), mesh);
}

void SkeletonGraphic::OnCreate() {
    ctrl.isSpine = true;
    TRawImage::OnCreate();
    Initialize(false);
}

void SkeletonGraphic::OnUpdate() {
    if (freeze) return;
    fpsDelta_ += unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (fpsDelta_ >= 1 / fps) Advance(std::exchange(fpsDelta_, 0));
}

void SkeletonGraphic::OnLateUpdate() {
    if (!freeze && std::exchange(poseChanged_, false)) SetVerticesDirty();
}

void SkeletonGraphic::OnDestroy() {
    TRawImage::OnDestroy();
    if (state_) state_->DropCallbacks();
}

void BoneFollower::Describe(Class<BoneFollower>& c) {
    c.Base<Component>()
        .Field("skeletonGraphic", &BoneFollower::skeletonGraphic)
        .Field("boneName", &BoneFollower::boneName)
        .Field("followRotation", &BoneFollower::followRotation);
}

void BoneFollower::OnLateUpdate() {
    const Skeleton* const skeleton = skeletonGraphic ? skeletonGraphic->GetSkeleton() : nullptr;
    const int bone = skeleton ? skeleton->Data().FindBone(boneName) : -1;
    if (bone < 0) return;
    const Skeleton::BoneFrame& frame = skeleton->FrameOf(bone);
    const Transform& figure = skeletonGraphic->GetTransform();
    GetTransform().SetPosition(figure.TransformPoint(Vector3(frame[2], 0)));
    if (!followRotation) return;
    const float degrees = std::atan2(frame[0].y, frame[0].x) / kDegreesToRadians;
    GetTransform().SetRotation(figure.Rotation() * FromEuler({0, 0, degrees}));
}

}  // namespace tarvo
