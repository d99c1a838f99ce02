/*
 * Lets scripts play clips, hold poses, combine skins and hang UI objects on the bones of one
 * skeleton graphic. Calls that need a live skeleton go through Prepared, which runs Init, makes a
 * skeleton if there is still none and throws if there is no data for one. Clips run on track 0
 * alone. The clock of the skeleton's state, which is separate from the graphic's own timeScale,
 * tells a held pose from a running clip.
 */
#include "framework/scene/spine_ctrl.h"

#include "engine/reflect/class.h"

namespace tarvo {
namespace {

constexpr char kNoData[] = "the skeleton graphic has no skeleton data";

}  // namespace

void SpineCtrl::Describe(Class<SpineCtrl>& c) {
    c.Base<Component>()
        .Summary(
            "Drives one skeleton graphic for scripts: plays, holds and clears clips, combines "
            "skins and hangs UI objects on bones.")
        .Field("spine", &SpineCtrl::spine, "the skeleton graphic it drives")
        .Method("Init", &SpineCtrl::Init,
                "makes the skeleton anew from its data, once; the other calls do it first")
        .Method("SetFPS", &SpineCtrl::SetFPS, "sets the graphic's most moves a second")
        .Method("CombineSkin", &SpineCtrl::CombineSkin,
                "wears the skins of a list of names together, skipping unknown names, and puts "
                "the slots back to their setup pose")
        .Method("HasBone", &SpineCtrl::HasBone, "whether the skeleton has a bone of a name")
        .Method("GetBoneFollower", &SpineCtrl::GetBoneFollower,
                "a UI object under the graphic that follows a bone of a name, made once; nil for "
                "a bone there is not")
        .Method("PlayAnim", &SpineCtrl::PlayAnim,
                "plays a clip by name on track 0 (name, loop) at normal speed, showing its first "
                "pose at once; gives the track's play")
        .Method("Sample", &SpineCtrl::Sample,
                "holds the pose of a clip at a time in seconds (name, time), until the next "
                "PlayAnim")
        .Method("ClearAnim", &SpineCtrl::ClearAnim, "stops what track 0 plays, without mixing")
        .Method("SetTimeScale", &SpineCtrl::SetTimeScale, "sets how fast the graphic plays")
        .Method("GetDuration", &SpineCtrl::GetDuration,
                "the length of a clip by name, in seconds; an error for a clip there is not")
        .Method("SetColor", &SpineCtrl::SetColor, "tints the graphic");
}

void SpineCtrl::Init() {
    // Without data the flag stays false, so a later call can still do the forced rebuild once data
    // has been set.
    if (init_ || !Spine().skeletonData) return;
    init_ = true;
    Spine().Initialize(true);
}

void SpineCtrl::CombineSkin(const std::vector<std::string>& skinNames) {
    Skeleton& skeleton = *Prepared().GetSkeleton();
    skeleton.WearSkins(skinNames);
    skeleton.ResetSlots();
    // New skins do not move the pose, and the graphic rebuilds its mesh by itself only for a
    // changed pose, so the rebuild is asked for here.
    Spine().SetVerticesDirty();
}

bool SpineCtrl::HasBone(std::string_view boneName) {
    // The result is an index, so 0 is a bone like the others and only a negative number means
    // none.
    return Prepared().GetSkeleton()->Data().FindBone(boneName) >= 0;
}

BoneFollower* SpineCtrl::GetBoneFollower(const std::string& boneName) {
    // Tested before the map is touched, since operator[] would leave an empty entry behind for an
    // unknown name.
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
    // Sample leaves this at 0, and a clip played after it would stand still. The speed from
    // SetTimeScale lies on the graphic and is kept.
    graphic.State()->timeScale = 1;
    return track;
}

void SpineCtrl::Sample(std::string_view name, float t) {
    SkeletonGraphic& graphic = Prepared();
    const auto track = graphic.State()->Play(0, name, false);
    // Play starts the track, this moves it, and the zero step below applies it: with `t` 0.5 the
    // skeleton takes the pose at half a second at once.
    track->time = t;
    // With the state's clock stopped a mix would never get anywhere.
    track->mixDuration = 0;
    graphic.State()->timeScale = 0;
    graphic.Advance(0);
}

void SpineCtrl::ClearAnim() {
    // There is no state until a skeleton has been made, and then nothing plays. Prepared is not
    // used, so clearing never makes a skeleton.
    if (const auto& state = Spine().State()) state->Clear(0, 0);
}

float SpineCtrl::GetDuration(std::string_view name) const {
    // A length needs the data alone, so this works before Init and leaves the skeleton unmade.
    if (!Spine().skeletonData) throw Error(kNoData);
    return Spine().skeletonData->GetClip(name)->duration;
}

SkeletonGraphic& SpineCtrl::Spine() const {
    if (!spine) throw Error("`spine` is not set");
    return *spine;
}

// The forced rebuild happens at most once, in Init. Both steps make nothing without data, so the
// skeleton is tested after them.
SkeletonGraphic& SpineCtrl::Prepared() {
    Init();
    Spine().Initialize(false);
    if (!Spine().GetSkeleton()) throw Error(kNoData);
    return Spine();
}

}  // namespace tarvo
