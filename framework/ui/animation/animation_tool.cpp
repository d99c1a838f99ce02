#include "framework/ui/animation/animation_tool.h"

#include "engine/reflect/class.h"
#include "framework/ui/animation/appearance_animations.h"
#include "framework/ui/animation/transform_animations.h"

namespace tarvo {
namespace {

Vector3 FlatScale(float scale) { return {scale, scale, 1}; }

template <class Tween, class T>
Tween* Prepare(Ref<SceneObject> o, float duration, T from, T to) {
    if (!o) return nullptr;
    Tween& tween = AnimationTool::CheckComponent<Tween>(*o);
    tween.from = from;
    tween.to = to;
    tween.duration = duration;
    return &tween;
}

Ref<TrunkAnimation> Fading(Ref<SceneObject> o, float duration, float from, float to) {
    return Prepare<AlphaAnimation>(o, duration, from, to);
}

Ref<TrunkAnimation> Scaling(Ref<SceneObject> o, float duration, float from, float to) {
    return Prepare<ScaleAnimation>(o, duration, FlatScale(from), FlatScale(to));
}

void Start(Routine routine) { AnimationTool::Instance().StartRoutine(std::move(routine)); }

}  // namespace

void AnimationTool::Describe(Class<AnimationTool>& c) { c.Base<TrunkAnimation>(); }

Routine AnimationTool::Wait(float time) { co_await WaitTime(Instance(), time, ++waitId); }

Routine AnimationTool::YieldPlayNShow(Ref<TrunkAnimation> script) {
    if (script) script->GetSceneObject().SetActive(true);
    if (script) co_await script->YieldPlay();
}

Routine AnimationTool::YieldPlayNDestroy(Ref<TrunkAnimation> script) {
    co_await YieldPlayNShow(script);
    if (script) Destroy(script->GetSceneObject());
}

Routine AnimationTool::YieldPlayNHide(Ref<TrunkAnimation> script) {
    co_await YieldPlayNShow(script);
    if (script) script->GetSceneObject().SetActive(false);
}

Routine AnimationTool::YieldDestroyObjectWithAlpha(Target o, float duration) {
    co_await YieldPlayNDestroy(Fading(o, duration, 1, 0));
}

Routine AnimationTool::YieldHideObjectWithAlpha(Target o, float duration) {
    co_await YieldPlayNHide(Fading(o, duration, 1, 0));
}

Routine AnimationTool::YieldShowObjectWithAlpha(Target o, float duration) {
    co_await YieldPlayNShow(Fading(o, duration, 0, 1));
}

Routine AnimationTool::YieldAlpha(Target o, float duration, float from, float to) {
    if (o) co_await Fading(o, duration, from, to)->YieldPlay();
}

Routine AnimationTool::YieldDestroyObjectWithScale(Target o, float duration, float from, float to) {
    co_await YieldPlayNDestroy(Scaling(o, duration, from, to));
}

Routine AnimationTool::YieldHideObjectWithScale(Target o, float duration, float from, float to) {
    co_await YieldPlayNHide(Scaling(o, duration, from, to));
    if (o) o->GetTransform().SetLocalScale(FlatScale(from));
}

Routine AnimationTool::YieldShowObjectWithScale(Target o, float duration, float from, float to) {
    co_await YieldPlayNShow(Scaling(o, duration, from, to));
}

Routine AnimationTool::YieldScale(Target o, float duration, float to, float from) {
    if (!o) co_return;
    if (from == -1) from = o->GetTransform().LocalScale().x;
    co_await Scaling(o, duration, from, to)->YieldPlay();
}

void AnimationTool::DestroyObjectWithAlpha(Target o, float duration) {
    Start(YieldDestroyObjectWithAlpha(o, duration));
}

void AnimationTool::HideObjectWithAlpha(Target o, float duration) {
    Start(YieldHideObjectWithAlpha(o, duration));
}

void AnimationTool::ShowObjectWithAlpha(Target o, float duration) {
    Start(YieldShowObjectWithAlpha(o, duration));
}

void AnimationTool::Alpha(Target o, float duration, float from, float to) {
    if (!o) return;
    CheckComponent<AlphaAnimation>(*o).Stop();
    Fading(o, duration, from, to)->Play();
}

void AnimationTool::DestroyObjectWithScale(Target o, float duration, float from, float to) {
    Start(YieldDestroyObjectWithScale(o, duration, from, to));
}

void AnimationTool::HideObjectWithScale(Target o, float duration, float from, float to) {
    Start(YieldHideObjectWithScale(o, duration, from, to));
}

void AnimationTool::ShowObjectWithScale(Target o, float duration, float from, float to) {
    Start(YieldShowObjectWithScale(o, duration, from, to));
}

void AnimationTool::Scale(Target o, float duration, float to, float from) {
    Start(YieldScale(o, duration, to, from));
}

}  // namespace tarvo
