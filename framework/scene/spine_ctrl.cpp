#include "framework/scene/spine_ctrl.h"

#include "engine/reflect/class.h"

namespace tarvo {
namespace {

constexpr char kNoData[] = "the skeleton graphic has no skeleton data";

}  // namespace

void SpineCtrl::Describe(Class<SpineCtrl>& c) {
    c.Base<Component>()
        .Field("spine", &SpineCtrl::spine)
        .Method("Init", &SpineCtrl::Init)
        .Method("SetFPS", &SpineCtrl::SetFPS)
        .Method("CombineSkin", &SpineCtrl::CombineSkin)
        .Method("HasBone", &SpineCtrl::HasBone)
        .Method("GetBoneFollower", &SpineCtrl::GetBoneFollower)
        .Method("PlayAnim", &SpineCtrl::PlayAnim)
        .Method("Sample", &SpineCtrl::Sample)
        .Method("ClearAnim", &SpineCtrl::ClearAnim)
        .Method("SetTimeScale", &SpineCtrl::SetTimeScale)
        .Method("GetDuration", &SpineCtrl::GetDuration)
        .Method("SetColor", &SpineCtrl::SetColor);
}

void SpineCtrl::Init() {
    if (init_ || !Spine().skeletonData) return;
    init_ = true;
    Spine().Initialize(true);
}

void SpineCtrl::CombineSkin(const std::vector<std::string>& skinNames) {
    Skeleton& skeleton = *Prepared().GetSkeleton();
    skeleton.WearSkins(skinNames);
    skeleton.ResetSlots();
    Spine().SetVerticesDirty();
}

bool SpineCtrl::HasBone(std::string_view boneName) {
    return Prepared().GetSkeleton()->Data().FindBone(boneName) >= 0;
}

BoneFollower* SpineCtrl::GetBoneFollower(const std::string& boneName) {
    if (!HasBone(boneName)) return nullptr;
    Ref<BoneFollower>& follower = boneMap_[boneName];
    if (!follower) {
        SceneObject& object = SceneObject::CreateUi(boneName, &Spine().GetTransform());
        follower = object.AddComponent<BoneFollower>();
        follower->skeletonGraphic = spine;
        follower->boneName = boneName;
    }
    return follower.Get();
}

std::shared_ptr<SkeletonTrack> SpineCtrl::PlayAnim(std::string_view name, bool loop) {
    SkeletonGraphic& graphic = Prepared();
    auto track = graphic.State()->Play(0, name, loop);
    graphic.Advance(0);
    graphic.State()->timeScale = 1;
    return track;
}

void SpineCtrl::Sample(std::string_view name, float t) {
    SkeletonGraphic& graphic = Prepared();
    const auto track = graphic.State()->Play(0, name, false);
    track->time = t;
    // With the state's clock stopped a mix would never get anywhere.
    track->mixDuration = 0;
    graphic.State()->timeScale = 0;
    graphic.Advance(0);
}

void SpineCtrl::ClearAnim() {
    if (const auto& state = Spine().State()) state->Clear(0, 0);
}

float SpineCtrl::GetDuration(std::string_view name) const {
    if (!Spine().skeletonData) throw Error(kNoData);
    return Spine().skeletonData->GetClip(name)->duration;
}

SkeletonGraphic& SpineCtrl::Spine() const {
    if (!spine) throw Error("`spine` is not set");
    return *spine;
}

SkeletonGraphic& SpineCtrl::Prepared() {
    Init();
    Spine().Initialize(false);
    if (!Spine().GetSkeleton()) throw Error(kNoData);
    return Spine();
}

}  // namespace tarvo
