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
        .Field("anims", &AnimGroup::anims)
        .Method("Play", &AnimGroup::Play)
        .Method("Revert", &AnimGroup::Revert)
        .Method("Stop", &AnimGroup::Stop)
        .Method("SetDelay", &AnimGroup::SetDelay)
        .Method("SetDuration", &AnimGroup::SetDuration);
}

template <class Visit>
void AnimGroup::ForEach(Visit visit) {
    for (std::size_t i = 0; i < anims.size(); ++i) {
        if (anims[i]) visit(*anims[i]);
    }
}

void AnimGroup::PlayAll(bool forwards) {
    ForEach([&](TTweenAnimation& tween) {
        tween.isClock = forwards;
        tween.Play();
    });
}

void AnimGroup::Stop(int fframe) {
    ForEach([&](TTweenAnimation& tween) { tween.Stop(fframe); });
}

void AnimGroup::SetDelay(float delay) {
    ForEach([&](TTweenAnimation& tween) { tween.delay = delay; });
}

void AnimGroup::SetDuration(float duar) {
    ForEach([&](TTweenAnimation& tween) { tween.duration = duar; });
}

void PopupAnim::Describe(Class<PopupAnim>& c) { c.Base<Component>(); }

void PopupAnim::OnStart() {
    AnimationTool::CheckComponent<AlphaGroup>(GetSceneObject());
    AddEntrance<ScaleAnimation>(GetSceneObject(), Vector3(0.5f), Vector3(1));
    AddEntrance<AlphaAnimation>(GetSceneObject(), 0.0f, 1.0f);
}

void ClipAnimation::Describe(Class<ClipAnimation>& c) {
    c.Base<Component>()
        .Callback("finishedCallBack", &ClipAnimation::finishedCallBack)
        .Method("FinishCallback", &ClipAnimation::FinishCallback);
}

}  // namespace tarvo
