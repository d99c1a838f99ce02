/*
 * Runs one-off fades and scales of any scene object as routines on the tool's singleton. Fading
 * and Scaling find or add the tween and set its ends; the PlayN routines show the object, await
 * the tween and then destroy or hide. A Yield operation wraps this in OnTool for its caller to
 * await, while most plain companions hand the same routine to Start and return. Objects and tweens
 * are held as Ref and tested again after a wait, because they may be gone by then.
 */
#include "framework/ui/animation/animation_tool.h"

#include "engine/reflect/class.h"
#include "framework/ui/animation/appearance_animations.h"
#include "framework/ui/animation/transform_animations.h"

namespace tarvo {
namespace {

// Depth keeps the scale 1: a scale of 0.5 gives (0.5, 0.5, 1).
Vector3 FlatScale(float scale) { return {scale, scale, 1}; }

template <class Tween, class T>
Tween* Prepare(Ref<SceneObject> o, float duration, T from, T to) {
    // Null is passed on as an empty Ref, which the routines below take as nothing to play.
    if (!o) return nullptr;
    Tween& tween = AnimationTool::CheckComponent<Tween>(*o);
    // These overwrite the ends and duration of a tween that the object already had, and they stay
    // on it afterwards.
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

RoutineHandle Start(Routine routine) {
    return AnimationTool::Instance().StartRoutine(std::move(routine));
}

// Runs on the tool, so that it goes to its end even if the caller's owner goes away meanwhile.
Routine OnTool(Routine routine) { co_await RoutineEnd(Start(std::move(routine))); }

Routine PlayNShow(Ref<TrunkAnimation> script) {
    if (script) script->GetSceneObject().SetActive(true);
    // Tested a second time because activating an object can run its components' code.
    if (script) co_await script->YieldPlay();
}

Routine PlayNDestroy(Ref<TrunkAnimation> script) {
    co_await PlayNShow(script);
    if (script) Destroy(script->GetSceneObject());
}

Routine PlayNHide(Ref<TrunkAnimation> script) {
    co_await PlayNShow(script);
    if (script) script->GetSceneObject().SetActive(false);
}

Routine HideWithScale(Ref<SceneObject> o, float duration, float from, float to) {
    co_await PlayNHide(Scaling(o, duration, from, to));
    // The scale is put back after hiding, so the jump is not seen. Going from 1 to 0, the object
    // shrinks away, is hidden and then stands at (1, 1, 1), ready to be activated at full size.
    if (o) o->GetTransform().SetLocalScale(FlatScale(from));
}

Routine PlayToTheEnd(Ref<TrunkAnimation> script) {
    if (script) co_await script->YieldPlay();
}

Routine ScaleFrom(Ref<SceneObject> o, float duration, float to, float from) {
    if (!o) co_return;
    // Read when the routine runs, not when it is made. Just x is taken, so an object at (2, 3, 1)
    // starts from 2 on both axes. A start of -1 itself cannot be asked for.
    if (from == -1) from = o->GetTransform().LocalScale().x;
    co_await PlayToTheEnd(Scaling(o, duration, from, to));
}

}  // namespace

void AnimationTool::Describe(Class<AnimationTool>& c) {
    c.Base<TrunkAnimation>().Summary(
        "The service on which one-off fades, scales and waits in animation time run, so that they "
        "go on whatever becomes of the object's own components; a restart stops them.");
}

Routine AnimationTool::Wait(float time) {
    // The counter is shared by all callers, so each wait gets an id of its own.
    co_await RoutineEnd(Start(WaitTime(Instance(), time, ++waitId)));
}

Routine AnimationTool::YieldPlayNShow(Ref<TrunkAnimation> script) {
    return OnTool(PlayNShow(script));
}

Routine AnimationTool::YieldPlayNDestroy(Ref<TrunkAnimation> script) {
    return OnTool(PlayNDestroy(script));
}

Routine AnimationTool::YieldPlayNHide(Ref<TrunkAnimation> script) {
    return OnTool(PlayNHide(script));
}

// The tween is found or added when the routine takes its first step.
Routine AnimationTool::YieldDestroyObjectWithAlpha(Target o, float duration) {
    // Awaiting makes this function a coroutine itself, which is what puts off the call of Fading;
    // a plain return would touch the object at once.
    co_await OnTool(PlayNDestroy(Fading(o, duration, 1, 0)));
}

Routine AnimationTool::YieldHideObjectWithAlpha(Target o, float duration) {
    co_await OnTool(PlayNHide(Fading(o, duration, 1, 0)));
}

Routine AnimationTool::YieldShowObjectWithAlpha(Target o, float duration) {
    co_await OnTool(PlayNShow(Fading(o, duration, 0, 1)));
}

Routine AnimationTool::YieldAlpha(Target o, float duration, float from, float to) {
    co_await OnTool(PlayToTheEnd(Fading(o, duration, from, to)));
}

Routine AnimationTool::YieldDestroyObjectWithScale(Target o, float duration, float from, float to) {
    co_await OnTool(PlayNDestroy(Scaling(o, duration, from, to)));
}

Routine AnimationTool::YieldHideObjectWithScale(Target o, float duration, float from, float to) {
    // A plain return is enough here, because HideWithScale is a coroutine and calls Scaling when
    // it runs.
    return OnTool(HideWithScale(o, duration, from, to));
}

Routine AnimationTool::YieldShowObjectWithScale(Target o, float duration, float from, float to) {
    co_await OnTool(PlayNShow(Scaling(o, duration, from, to)));
}

Routine AnimationTool::YieldScale(Target o, float duration, float to, float from) {
    return OnTool(ScaleFrom(o, duration, to, from));
}

void AnimationTool::DestroyObjectWithAlpha(Target o, float duration) {
    // Unlike in the Yield form, Fading runs during this call, so the tween exists with its new
    // ends before the routine starts.
    Start(PlayNDestroy(Fading(o, duration, 1, 0)));
}

void AnimationTool::HideObjectWithAlpha(Target o, float duration) {
    Start(PlayNHide(Fading(o, duration, 1, 0)));
}

void AnimationTool::ShowObjectWithAlpha(Target o, float duration) {
    Start(PlayNShow(Fading(o, duration, 0, 1)));
}

void AnimationTool::Alpha(Target o, float duration, float from, float to) {
    if (!o) return;
    // The tween is halted before its ends change. Fading then finds this same component, so its
    // result is not null. The object is not activated, unlike in ShowObjectWithAlpha.
    CheckComponent<AlphaAnimation>(*o).Stop();
    Fading(o, duration, from, to)->Play();
}

void AnimationTool::DestroyObjectWithScale(Target o, float duration, float from, float to) {
    Start(PlayNDestroy(Scaling(o, duration, from, to)));
}

void AnimationTool::HideObjectWithScale(Target o, float duration, float from, float to) {
    Start(HideWithScale(o, duration, from, to));
}

void AnimationTool::ShowObjectWithScale(Target o, float duration, float from, float to) {
    Start(PlayNShow(Scaling(o, duration, from, to)));
}

void AnimationTool::Scale(Target o, float duration, float to, float from) {
    // Needs no null test, since ScaleFrom ends at once for an object that is gone. The target
    // scale comes before the start.
    Start(ScaleFrom(o, duration, to, from));
}

}  // namespace tarvo
