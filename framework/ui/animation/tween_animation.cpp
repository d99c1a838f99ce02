#include "framework/ui/animation/tween_animation.h"

#include "engine/reflect/class.h"

namespace tarvo {

void Describe(Enum<TweenPlayType>& e) { e.Values({"Normal", "PingPong"}); }

void TTweenAnimation::Describe(Class<TTweenAnimation>& c) {
    using Self = TTweenAnimation;
    c.Base<FrameAnimation>()
        .Field("animationCurve", &Self::animationCurve)
        .Field("delay", &Self::delay)
        .Field("duration", &Self::duration)
        .Field("tweenType", &Self::tweenType)
        .Field("startValue", &Self::startValue)
        .Method("TweenLoadFrame", &Self::TweenLoadFrame)
        .Method("TweenPlayIntervarl", &Self::TweenPlayIntervarl);
}

void TTweenAnimation::TweenLoadFrame() {
    hasBounced_ = false;
    fps = 1;
    SetLength(duration + delay);
    mClock_ = isClock;
}

void TTweenAnimation::Play(float frame) {
    TweenLoadFrame();
    fframe = mClock_ ? frame : Length();
    PlayIntervarl();
    isPlaying_ = true;
    if (delay > 0) Write(mClock_ ? 0 : 1);
}

void TTweenAnimation::Stop(int frame) {
    isPlaying_ = false;
    fframe = static_cast<float>(frame);
    PlayIntervarl();
}

void TTweenAnimation::PlayIntervarl() {
    if ((mClock_ ? fframe : Length() - fframe) < delay) return;
    if (!(duration > 0)) return Write(mClock_ ? 1 : 0);
    Write((mClock_ ? fframe - delay : fframe) / duration);
}

void TTweenAnimation::OnEnable() {
    FrameAnimation::OnEnable();
    if (!(startValue >= 0)) return;
    fframe = startValue;
    Write(startValue);
}

void TTweenAnimation::OnUpdate(float deltaTime) {
    if (!isPlaying_) return;
    const float length = Length();
    if ((mClock_ ? fframe >= length : fframe <= 0) && !BeginNextPass(length)) {
        fframe = mClock_ ? length : 0;
        PlayIntervarl();
        isPlaying_ = false;
        return finishedCallBack(this);
    }
    if (intervalCallBack && !SurvivesIntervalCallBack()) return;
    PlayIntervarl();
    fframe += (mClock_ ? fps : -fps) * deltaTime;
}

// Without a loop there is one bounce only, so the repeats after it all run the same way.
bool TTweenAnimation::BeginNextPass(float length) {
    if (tweenType == TweenPlayType::PingPong && !hasBounced_) {
        fframe = mClock_ ? length : 0;
        mClock_ = !mClock_;
        hasBounced_ = !isLoop;
        return true;
    }
    if (!TakeAnotherPass()) return false;
    fframe += mClock_ ? -length : length;
    return true;
}

void TTweenAnimation::OnDestroy() {
    FrameAnimation::OnDestroy();
    animationCurve = {};
}

}  // namespace tarvo
