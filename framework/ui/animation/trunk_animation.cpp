/*
 * Drives an animation from its component hooks: the per-frame update works out a step of animation
 * time, takes it off the running waits and passes it to the subclass's OnUpdate. Routines that
 * wait for a play look at the playing flag once a frame, and the subclass sets and clears that
 * flag. Timed waits count in the same steps, so pause and time scale hold them up just as they do
 * the animation.
 */
#include "framework/ui/animation/trunk_animation.h"

#include <algorithm>

#include "engine/base/scope_exit.h"
#include "engine/script/routine_value.h"

namespace tarvo {
namespace {

// Takes a Ref by value, which the coroutine keeps across its suspensions, so it can test after
// each frame whether the animation still exists. If nothing is playing at the first check it ends
// without waiting. A play that stops and starts again between two checks goes unnoticed.
Routine UntilStopped(Ref<TrunkAnimation> animation, bool playFirst) {
    if (animation && playFirst) animation->Play();
    while (animation && animation->IsPlaying()) co_await EndOfFrame{};
}

}  // namespace

void TrunkAnimation::Describe(Class<TrunkAnimation>& c) {
    using Self = TrunkAnimation;
    c.Base<Component>()
        .Summary(
            "The base of every UI animation: each advances itself once a frame by a step of "
            "animation time, which follows from the global switches (time scale, real or fixed "
            "step, pause) and its own flags.")
        .Field("isReceivePause", &Self::isReceivePause,
               "whether the global pause stops it, its waits too")
        .Field("isReceiveTimeScale", &Self::isReceiveTimeScale,
               "whether the global time scale applies to it")
        .Field("unScaleTimeScale", &Self::unScaleTimeScale,
               "in real time, steps by the frame's unscaled time instead of the scaled")
        .Field("isAutoPlay", &Self::isAutoPlay, "plays each time it is enabled")
        .Field("isPlayAwake", &Self::isPlayAwake, "plays once when it is created")
        .Property("isPlaying", &Self::IsPlaying, kOutlivesObject, "whether a play is running")
        .Method("Play", &Self::Play, "starts a play, or starts it again; the base does nothing")
        .Method("Stop", &Self::Stop, "stops the play; the base does nothing")
        .Method("YieldPlay", &Self::YieldPlay,
                "a wait to yield on: it plays the animation and ends once that has stopped, or "
                "the animation is destroyed")
        .Method("YiedWaitFinish", &Self::YiedWaitFinish,
                "a wait to yield on that ends once the animation has stopped, without playing it")
        .Method("SetRepeat", &Self::SetRepeat,
                "sets how many passes follow the first; plays use them up, and Play does not "
                "restore them")
        .Method("Init", &Self::Init, "calls OnInit, the first time only")
        .Method("OnInit", &Self::OnInit, "what Init runs; the base does nothing")
        .Method(
            "OnUpdate", [](Self& self, float deltaTime) { self.OnUpdate(deltaTime); },
            "advances it by a step of animation time in seconds, as the engine does each frame "
            "that is not paused, playing or not")
        .Method("OnCreate", &Self::OnCreate, "the creation hook: plays if isPlayAwake")
        .Method("OnEnable", &Self::OnEnable,
                "the enable hook: plays if isAutoPlay; a tween then takes its startValue")
        .Method("OnStart", &Self::OnStart,
                "the hook before the first frame; a ShaderAnimation takes its TImage's material "
                "there")
        .Method("OnDisable", &Self::OnDisable,
                "the disable hook, which keeps the play: it goes on when the animation is enabled "
                "again")
        .Method("OnDestroy", &Self::OnDestroy,
                "the destroy hook: a frame animation drops its callbacks, and a tween its curve");
}

Routine TrunkAnimation::YieldPlay() { return UntilStopped(this, true); }

Routine TrunkAnimation::YiedWaitFinish() { return UntilStopped(this, false); }

void TrunkAnimation::Init() {
    // The flag is set before OnInit runs, so an OnInit that calls Init again does not recurse.
    if (!std::exchange(isInit_, true)) OnInit();
}

void TrunkAnimation::OnCreate() {
    if (isPlayAwake) Play();
}

// Subclasses that set a starting position call this first, since the Play here may overwrite it.
void TrunkAnimation::OnEnable() {
    if (isAutoPlay) Play();
}

void TrunkAnimation::OnUpdate() {
    // Returns before the waits are counted down, so a pause freezes them too.
    if (isReceivePause && AnimationSwitches::isPaused) return;
    const float step = Step() * (isReceiveTimeScale ? AnimationSwitches::timeScale : 1);
    // Counts down whether or not a play is running. It comes before the subclass's update, so no
    // outside code can add or remove a wait during the loop.
    for (auto& [id, remaining] : currentWaitTime_) remaining -= step;
    OnUpdate(step);
}

float TrunkAnimation::Step() const {
    if (AnimationSwitches::isRealTime) {
        return unScaleTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    }
    return AnimationSwitches::isFixedUnRealTime ? std::min(gap_, Time::DeltaTime()) : gap_;
}

// The clock must exist when the wait begins; later it may go, which ends the wait. A second wait
// under a running id would overwrite its time, and the first of them to end would remove the entry
// for both. A time of 0 or less does not wait at all.
Routine TrunkAnimation::WaitTime(Ref<TrunkAnimation> clock, float second, std::int64_t id) {
    clock->currentWaitTime_[id] = second;
    // Removes the entry however the wait ends, also when the routine is destroyed while suspended.
    // It has its own copy of the Ref and tests it, as the clock may be gone by then.
    const ScopeExit forget([clock, id] {
        if (clock) clock->currentWaitTime_.erase(id);
    });
    while (clock && clock->currentWaitTime_[id] > 0) co_await EndOfFrame{};
}

}  // namespace tarvo
