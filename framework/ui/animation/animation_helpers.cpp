/*
 * Adds three small components on top of the tweens: a group that passes one call on to many, an
 * entrance that sets up its own tweens, and a relay from a clip's event to a callback. The group's
 * calls go through ForEach, the one place where empty slots are skipped.
 */
#include "framework/ui/animation/animation_helpers.h"

#include "engine/reflect/class.h"
#include "engine/ui/alpha_group.h"
#include "framework/ui/animation/animation_tool.h"
#include "framework/ui/animation/appearance_animations.h"
#include "framework/ui/animation/transform_animations.h"

namespace tarvo {
namespace {

template <class Tween, class T>
void AddEntrance(SceneObject& object, T from, T to) {
    // Adds a new tween on each call, even if the object has one. Its ends and duration are set
    // before Play, so the first pass already uses them.
    Tween& tween = object.AddComponent<Tween>();
    tween.isAutoPlay = true;
    tween.duration = 0.3f;
    tween.from = from;
    tween.to = to;
    tween.Play();
}

}  // namespace

void AnimGroup::Describe(Class<AnimGroup>& c) {
    c.Base<Component>()
        .Summary("Drives several tweens together; empty slots are skipped.")
        .Field("anims", &AnimGroup::anims,
               "the tween animations that each call drives, in order; a nil slot is skipped")
        .Method("Play", &AnimGroup::Play, "plays each forwards from its start")
        .Method("Revert", &AnimGroup::Revert, "plays each backwards, from its end to its start")
        .Method("Stop", &AnimGroup::Stop,
                "stops each at a position in seconds, and writes its value there")
        .Method("SetDelay", &AnimGroup::SetDelay, "gives each the same delay, in seconds")
        .Method("SetDuration", &AnimGroup::SetDuration, "gives each the same duration, in seconds");
}

template <class Visit>
void AnimGroup::ForEach(Visit visit) {
    // Walking by index reads the size afresh each turn, so a visit that changes the list does not
    // leave a stale iterator behind.
    for (std::size_t i = 0; i < anims.size(); ++i) {
        if (anims[i]) visit(*anims[i]);
    }
}

void AnimGroup::PlayAll(bool forwards) {
    ForEach([&](TTweenAnimation& tween) {
        // The direction has to be written first, as Play takes none itself.
        tween.isClock = forwards;
        tween.Play();
    });
}

void AnimGroup::Stop(int fframe) {
    // The position is a whole number of seconds, so a tween of 0.3 seconds can be stopped at its
    // start with 0, but not halfway.
    ForEach([&](TTweenAnimation& tween) { tween.Stop(fframe); });
}

void AnimGroup::SetDelay(float delay) {
    ForEach([&](TTweenAnimation& tween) { tween.delay = delay; });
}

void AnimGroup::SetDuration(float duar) {
    ForEach([&](TTweenAnimation& tween) { tween.duration = duar; });
}

void PopupAnim::Describe(Class<PopupAnim>& c) {
    c.Base<Component>().Summary(
        "Makes its object grow from half its size and fade in over 0.3 seconds, at first and "
        "whenever it is enabled again.");
}

void PopupAnim::OnStart() {
    // AlphaAnimation writes to the first group on or below its object. Without a group here it
    // would fade just a child's group, or nothing. One that is already present is kept.
    AnimationTool::CheckComponent<AlphaGroup>(GetSceneObject());
    AddEntrance<ScaleAnimation>(GetSceneObject(), Vector3(0.5f), Vector3(1));
    AddEntrance<AlphaAnimation>(GetSceneObject(), 0.0f, 1.0f);
}

void ClipAnimation::Describe(Class<ClipAnimation>& c) {
    c.Base<Component>()
        .Summary("Hands the event \"FinishCallback\" of an animation clip on to a script.")
        .Callback("finishedCallBack", &ClipAnimation::finishedCallBack,
                  "runs with the component when the clip's event calls FinishCallback")
        .Method("FinishCallback", &ClipAnimation::FinishCallback,
                "runs finishedCallBack; an animation clip's event calls it by name");
}

}  // namespace tarvo
