#include "framework/ui/animation/trunk_animation.h"

#include <algorithm>

#include "engine/base/scope_exit.h"
#include "engine/script/routine_value.h"

namespace tarvo {
namespace {

Routine UntilStopped(Ref<TrunkAnimation> animation, bool playFirst) {
    if (animation && playFirst) animation->Play();
    while (animation && animation->IsPlaying()) co_await EndOfFrame{};
}

}  // namespace

void TrunkAnimation::Describe(Class<TrunkAnimation>& c) {
    using Self = TrunkAnimation;
    c.Base<Component>()
        .Field("isReceivePause", &Self::isReceivePause)
        .Field("isReceiveTimeScale", &Self::isReceiveTimeScale)
        .Field("unScaleTimeScale", &Self::unScaleTimeScale)
        .Field("isAutoPlay", &Self::isAutoPlay)
        .Field("isPlayAwake", &Self::isPlayAwake)
        .Property("isPlaying", &Self::IsPlaying, kOutlivesObject)
        .Method("Play", &Self::Play)
        .Method("Stop", &Self::Stop)
        .Method("YieldPlay", &Self::YieldPlay)
        .Method("YiedWaitFinish", &Self::YiedWaitFinish)
        .Method("SetRepeat", &Self::SetRepeat)
        .Method("Init", &Self::Init)
        .Method("OnInit", &Self::OnInit)
        .Method("OnUpdate", [](Self& self, float deltaTime) { self.OnUpdate(deltaTime); })
        .Method("OnCreate", &Self::OnCreate)
        .Method("OnEnable", &Self::OnEnable)
        .Method("OnStart", &Self::OnStart)
        .Method("OnDisable", &Self::OnDisable)
        .Method("OnDestroy", &Self::OnDestroy);
}

Routine TrunkAnimation::YieldPlay() { return UntilStopped(this, true); }

Routine TrunkAnimation::YiedWaitFinish() { return UntilStopped(this, false); }

void TrunkAnimation::Init() {
    if (!std::exchange(isInit_, true)) OnInit();
}

void TrunkAnimation::OnCreate() {
    if (isPlayAwake) Play();
}

void TrunkAnimation::OnEnable() {
    if (isAutoPlay) Play();
}

void TrunkAnimation::OnUpdate() {
    if (isReceivePause && AnimationSwitches::isPaused) return;
    const float step = Step() * (isReceiveTimeScale ? AnimationSwitches::timeScale : 1);
    for (auto& [id, remaining] : currentWaitTime_) remaining -= step;
    OnUpdate(step);
}

float TrunkAnimation::Step() const {
    if (AnimationSwitches::isRealTime) {
        return unScaleTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    }
    return AnimationSwitches::isFixedUnRealTime ? std::min(gap_, Time::DeltaTime()) : gap_;
}

Routine TrunkAnimation::WaitTime(Ref<TrunkAnimation> clock, float second, std::int64_t id) {
    clock->currentWaitTime_[id] = second;
    const ScopeExit forget([clock, id] {
        if (clock) clock->currentWaitTime_.erase(id);
    });
    while (clock && clock->currentWaitTime_[id] > 0) co_await EndOfFrame{};
}

}  // namespace tarvo
