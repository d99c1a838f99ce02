/*
 * Plays a 2D skeleton and draws it as the mesh of a UI graphic. Initialize makes the skeleton and
 * its play state as a pair. OnUpdate gathers frame time and hands it to Advance, which moves the
 * state on and has the skeleton take its pose; OnLateUpdate then asks for a new mesh if the pose
 * changed, and FillMesh writes it. A second component reads bone frames from the same skeleton to
 * keep another object on a bone.
 */
#include "framework/scene/skeleton_graphic.h"

#include "engine/reflect/class.h"

namespace tarvo {

void SkeletonGraphic::Describe(Class<SkeletonGraphic>& c) {
    using Self = SkeletonGraphic;
    c.Base<TRawImage>()
        .Summary(
            "Draws a 2D skeleton in the UI as a kit graphic, so that masks, gray modes and "
            "shared materials apply to it.")
        .Field("skeletonData", &Self::skeletonData, "the skeleton to draw")
        .Field("initialSkinName", &Self::initialSkinName, "the skin it starts with; empty for none")
        .Field("initialFlipX", &Self::initialFlipX, "whether it starts mirrored left to right")
        .Field("initialFlipY", &Self::initialFlipY, "whether it starts upside down")
        .Field("startingAnimation", &Self::startingAnimation,
               "the clip it plays from the start; empty for none")
        .Field("startingLoop", &Self::startingLoop, "whether that clip loops")
        .Field("timeScale", &Self::timeScale, "how fast it plays: 1 as made")
        .Field("freeze", &Self::freeze, "holds it still, neither moving nor remeshing")
        .Field("unscaledTime", &Self::unscaledTime,
               "whether it plays on real time, whatever the game clock's scale")
        .Field("fps", &Self::fps, "the most times a second the skeleton moves; no time is lost")
        .Field("forceSpineMaterail", &Self::forceSpineMaterail,
               "whether a material given to it wins over the kit's shared ones")
        .Property(
            "overrideTexture", [](Self& self) { return self.overrideTexture_; },
            [](Self& self, std::shared_ptr<Texture> texture) {
                self.overrideTexture_ = std::move(texture);
                self.SetMaterialDirty();
            },
            "a texture drawn in place of the skeleton's own, or nil")
        .Property("state", &Self::State, "what it plays, track by track")
        .Method("Initialize", &Self::Initialize,
                "makes the skeleton and what it plays from skeletonData; true makes them anew "
                "where they exist")
        .Method("Advance", &Self::Advance, "moves it on by seconds, times timeScale")
        .Method("SetForceSpineMaterial", &Self::SetForceSpineMaterial,
                "sets forceSpineMaterail and looks at its material again");
}

void SkeletonGraphic::Initialize(bool overwrite) {
    if (!skeletonData || (skeleton_ && !overwrite)) return;
    // The old state can outlive its replacement, since Advance may be holding it further up the
    // stack, so its callbacks are dropped first.
    if (state_) state_->DropCallbacks();
    const Vector2 mirror(initialFlipX ? -1 : 1, initialFlipY ? -1 : 1);
    skeleton_ = std::make_unique<Skeleton>(skeletonData, mirror);
    skeleton_->WearSkins({&initialSkinName, 1});
    state_ = std::make_shared<SkeletonState>(skeletonData);
    if (!startingAnimation.empty()) {
        Guarded([this] { state_->Play(0, startingAnimation, startingLoop); });
    }
    // No time passes, but the skeleton takes the pose of the starting clip, so the first mesh
    // already shows it.
    Advance(0);
    SetAllDirty();
}

void SkeletonGraphic::Advance(float seconds) {
    // A track's callback may initialise the graphic anew.
    const std::shared_ptr<SkeletonState> running = state_;
    if (!running) return;
    running->Update(seconds * timeScale);
    // After a callback has initialised the graphic anew, skeleton_ and state_ are a new pair, so
    // the pose is taken from state_ and not from `running`. The `|=` keeps a change noted earlier
    // in the frame, and still calls TakePose each time.
    poseChanged_ |= skeleton_->TakePose(*state_);
}

void SkeletonGraphic::SetForceSpineMaterial() {
    forceSpineMaterail = true;
    SetMaterialDirty();
}

// When forced, the material is the one the base class gives; otherwise ctrl decides, with the
// default spine material passed in as the fallback.
std::shared_ptr<Material> SkeletonGraphic::GetMaterial() const {
    if (forceSpineMaterail) return TRawImage::GetMaterial();
    return ctrl.MaterialOr(TEffectUtils::DefaultSpineGraphicMaterial());
}

std::shared_ptr<Texture> SkeletonGraphic::MainTexture() const {
    // The call names TRawImage to go past the override of GetMaterial above. A texture found there
    // is kept in overrideTexture_, so later calls return it until it dies or the property is set.
    if (!IsAlive(overrideTexture_)) overrideTexture_ = TRawImage::GetMaterial()->MainTexture();
    if (IsAlive(overrideTexture_)) return overrideTexture_;
    // The skeleton's own texture comes last, and plain white stands in before there is a skeleton.
    return skeleton_ ? skeleton_->Data().GetTexture() : Texture::White();
}

void SkeletonGraphic::FillMesh(MeshBuilder& mesh) {
    if (!skeleton_) return;
    skeleton_->FillMesh(mesh, GetColor());
    // The mask is applied to the finished mesh, so it has to follow the skeleton's own filling.
    if (IsAlive(selfMask)) TEffectUtils::ApplyPicMask(GetSceneObject(), mesh);
}

void SkeletonGraphic::OnCreate() {
    // The flag is set ahead of the base class's OnCreate, so it already holds while that runs.
    ctrl.isSpine = true;
    TRawImage::OnCreate();
    // Passing false keeps a skeleton that an earlier call to Initialize has made.
    Initialize(false);
}

void SkeletonGraphic::OnUpdate() {
    // Frozen time is not gathered, so the skeleton does not jump ahead when it is released.
    if (freeze) return;
    fpsDelta_ += unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    // The whole sum is handed over, not just one step: at 10 fps with frames of 0.04 seconds, the
    // third frame advances by 0.12. Advance applies timeScale afterwards, so it does not change
    // how often the skeleton moves.
    if (fpsDelta_ >= 1 / fps) Advance(std::exchange(fpsDelta_, 0));
}

void SkeletonGraphic::OnLateUpdate() {
    // `freeze` is tested first, so a change of pose made while frozen stays noted and is meshed
    // after the release.
    if (!freeze && std::exchange(poseChanged_, false)) SetVerticesDirty();
}

void SkeletonGraphic::OnDestroy() {
    TRawImage::OnDestroy();
    // Others may still share the state once the graphic is gone, so its callbacks must not be left
    // in place.
    if (state_) state_->DropCallbacks();
}

void BoneFollower::Describe(Class<BoneFollower>& c) {
    c.Base<Component>()
        .Summary("Keeps its UI object on a bone of a skeleton graphic.")
        .Field("skeletonGraphic", &BoneFollower::skeletonGraphic,
               "the skeleton graphic whose bone it follows; while nil, it stays where it is")
        .Field("boneName", &BoneFollower::boneName, "the name of the bone to follow")
        .Field("followRotation", &BoneFollower::followRotation,
               "whether it turns with the bone too");
}

void BoneFollower::OnLateUpdate() {
    const Skeleton* const skeleton = skeletonGraphic ? skeletonGraphic->GetSkeleton() : nullptr;
    // The bone is looked up by name every frame, so boneName, the graphic or its skeleton may
    // change at any time. Without a skeleton or a matching bone, the object stays where it is.
    const int bone = skeleton ? skeleton->Data().FindBone(boneName) : -1;
    if (bone < 0) return;
    const Skeleton::BoneFrame& frame = skeleton->FrameOf(bone);
    const Transform& figure = skeletonGraphic->GetTransform();
    // The third entry of the frame is the bone's place in the figure's own space, which the
    // figure's transform carries into the world.
    GetTransform().SetPosition(figure.TransformPoint(Vector3(frame[2], 0)));
    if (!followRotation) return;
    // The angle is that of the bone's x axis: (1, 0) gives 0 degrees and (0, 1) gives 90. The
    // figure's own rotation is put in front of it below.
    const float degrees = std::atan2(frame[0].y, frame[0].x) / kDegreesToRadians;
    GetTransform().SetRotation(figure.Rotation() * FromEuler({0, 0, degrees}));
}

}  // namespace tarvo
