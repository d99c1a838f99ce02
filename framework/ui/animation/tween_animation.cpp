/*
 * Runs a frame animation in seconds: the position goes from 0 to delay plus duration, or back, and
 * its moving part becomes a fraction from 0 to 1 that is written through the curve. Play readies
 * the pass and writes its first value; OnUpdate then writes and advances until BeginNextPass finds
 * no further pass. The running direction is mClock_, copied from isClock at each Play, so that
 * PingPong can turn round without changing the setting.
 */
#include "framework/ui/animation/tween_animation.h"

#include "engine/reflect/class.h"

namespace tarvo {

void Describe(Enum<TweenPlayType>& e) {
    e.Summary("Whether a tween runs one way in each pass, or there and back.")
        .Values({"Normal", "PingPong"});
}

void TTweenAnimation::Describe(Class<TTweenAnimation>& c) {
    using Self = TTweenAnimation;
    c.Base<FrameAnimation>()
        .Summary(
            "The base of the tweens: a frame animation whose frames are seconds, which writes a "
            "property from its curve; each pass holds still for delay, then moves for duration.")
        .Field("animationCurve", &Self::animationCurve,
               "maps the part of the pass moved, 0..1, to the value written, 0 the start and 1 "
               "the end; the default starts fast and eases out, and a curve may go beyond both")
        .Field("delay", &Self::delay,
               "seconds held still at the start of each pass, in either direction")
        .Field("duration", &Self::duration, "seconds that the moving part of a pass takes")
        .Field("tweenType", &Self::tweenType,
               "Normal, or PingPong: back again from the end; without isLoop it turns once, so "
               "repeats after it all run backwards")
        .Field("startValue", &Self::startValue,
               "0 or more: each enable sets the position to that many seconds and writes the "
               "curve's value at that number; -1 for none")
        .Method("TweenLoadFrame", &Self::TweenLoadFrame,
                "readies a pass, as every Play does: seconds as frames, length delay plus "
                "duration, the direction from isClock")
        .Method("TweenPlayIntervarl", &Self::TweenPlayIntervarl,
                "writes the property from a curve value, 0 the start and 1 the end");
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
    // PlayIntervarl writes nothing during the delay, so the value to hold is written here.
    if (delay > 0) Write(mClock_ ? 0 : 1);
}

void TTweenAnimation::Stop(int frame) {
    isPlaying_ = false;
    fframe = static_cast<float>(frame);
    PlayIntervarl();
}

// The delay comes first in either direction. With delay 1 and duration 2, position 2 forwards
// gives (2 - 1) / 2 = 0.5. Backwards the position starts at 3, holds until it reaches 2, and gives
// 0.5 at 1.
void TTweenAnimation::PlayIntervarl() {
    if ((mClock_ ? fframe : Length() - fframe) < delay) return;
    // Without a duration there is nothing to divide by, so the pass jumps straight to its end
    // value.
    if (!(duration > 0)) return Write(mClock_ ? 1 : 0);
    Write((mClock_ ? fframe - delay : fframe) / duration);
}

void TTweenAnimation::OnEnable() {
    // Goes first, because an automatic Play sets the position that startValue is to replace.
    FrameAnimation::OnEnable();
    if (!(startValue >= 0)) return;
    fframe = startValue;
    Write(startValue);
}

void TTweenAnimation::OnUpdate(float deltaTime) {
    if (!isPlaying_) return;
    const float length = Length();
    if ((mClock_ ? fframe >= length : fframe <= 0) && !BeginNextPass(length)) {
        // Puts an overshoot such as 3.01 of 3 back on the end, so the last value written is
        // exactly that of the end. The flag is cleared before the callback, which may therefore
        // play again.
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
        // The turn starts exactly at the end, so the delay is held there once more. It uses no
        // repeat: one repeat without a loop gives there, back and back again.
        fframe = mClock_ ? length : 0;
        mClock_ = !mClock_;
        hasBounced_ = !isLoop;
        return true;
    }
    if (!TakeAnotherPass()) return false;
    // Keeps the overshoot, so repeated passes stay in time: 3.01 of 3 goes on at 0.01.
    fframe += mClock_ ? -length : length;
    return true;
}

void TTweenAnimation::OnDestroy() {
    // The callbacks are dropped in the base, so an override has to call it.
    FrameAnimation::OnDestroy();
    animationCurve = {};
}

}  // namespace tarvo
