/*
 * Keeps a fractional frame position and moves it by fps times the step that TrunkAnimation's
 * per-frame update hands over. Play sets the position and shows it; OnUpdate then settles the end
 * of a pass, runs the interval callback, shows the position through PlayIntervarl and only then
 * advances it. The length comes from LoadFrame, which runs at the first use and again after
 * ReloadFrame. A callback may stop or destroy the animation, so the update tests for that after
 * the one and ends with the other.
 */
#include "framework/ui/animation/frame_animation.h"

#include <algorithm>

#include "engine/script/routine_value.h"

namespace tarvo {
namespace {

// The wait is made before Play, while the animation is known to be there. It has a Ref of its own
// and tests it, so this routine need not touch the animation once Play has run.
Routine PlayFrom(Ref<FrameAnimation> animation, int frame) {
    if (!animation) co_return;
    Routine finish = animation->YiedWaitFinish();
    animation->Play(static_cast<float>(frame));
    co_await finish;
}

}  // namespace

// Names registered twice give scripts a form with a frame and one without. The lambdas choose
// between the C++ overloads, whose bare address would be ambiguous.
void FrameAnimation::Describe(Class<FrameAnimation>& c) {
    using Self = FrameAnimation;
    c.Base<TrunkAnimation>()
        .Summary(
            "A frame counter that runs at a frame rate, forwards or backwards, with loops, repeats "
            "and callbacks; its kinds say how many frames there are and show them.")
        .Callback("intervalCallBack", &Self::intervalCallBack,
                  "runs with the animation in the first update of a play, then whenever the "
                  "position has moved a whole frame since; a tween's runs in every update")
        .Callback("finishedCallBack", &Self::finishedCallBack,
                  "runs with the animation when a play ends by itself, not on Stop")
        .Field("fps", &Self::fps,
               "frames per second of animation time, 30 at first; a tween sets 1, as its frames "
               "are seconds")
        .Field("isClock", &Self::isClock, "true plays forwards, false backwards from the end")
        .Field("isLoop", &Self::isLoop, "wraps around for ever instead of ending")
        .Field("fframe", &Self::fframe, "the position in frames, or in seconds for a tween")
        .Property("length", &Self::Length, &Self::SetLength, kNotAuthored,
                  "how many frames there are, or a tween's delay plus duration in seconds; "
                  "reading it counts them first")
        .Property("currentFrame", &Self::CurrentFrame,
                  "the position as a whole frame, cut toward zero")
        .Method(
            "Play", [](Self& self, float frame) { self.Play(frame); },
            "plays from a frame (0 without one), counted from the end when backwards; a tween "
            "counts in seconds, and backwards starts at its end; without frames nothing plays")
        .Method("Play", [](Self& self) { self.Play(); })
        .Method(
            "Stop", [](Self& self, int frame) { self.Stop(frame); },
            "stops and shows a frame (0 without one); a tween writes its value at that second, "
            "in the direction of its last pass")
        .Method("Stop", [](Self& self) { self.Stop(); })
        .Method(
            "YieldPlay", [](Self& self, int frame) { return self.YieldPlay(frame); },
            "a wait to yield on: it plays from a frame (0 without one) and ends once the play has "
            "stopped")
        .Method("YieldPlay", [](Self& self) { return self.YieldPlay(); })
        .Method("ShowFrame", &Self::ShowFrame, "shows a frame without starting or stopping a play")
        .Method("ReloadFrame", &Self::ReloadFrame,
                "counts the frames again at their next use, as after a list has changed");
}

void FrameAnimation::Play(float frame) {
    const float length = Length();
    if (!(length > 0)) return;
    isPlaying_ = true;
    // Backwards, frame 0 is the last one: of 10 frames it gives 10 - 0 - 1 = 9, and frame 3 gives
    // 6. The remainder brings a frame past the end back in, so 12 forwards plays from 2.
    fframe = std::fmod(isClock ? frame : length - frame - 1, length);
    // One frame behind, so that the first update already finds a distance of 1 and runs the
    // interval callback.
    prevIntFrame_ = fframe - 1;
    PlayIntervarl();
}

void FrameAnimation::Stop(int frame) {
    isPlaying_ = false;
    ShowFrame(static_cast<float>(frame));
}

Routine FrameAnimation::YieldPlay(int frame) { return PlayFrom(this, frame); }

// The position is stored as given, neither wrapped nor clamped, so each PlayIntervarl has to cope
// with one outside the frames.
void FrameAnimation::ShowFrame(float frame) {
    EnsureLoaded();
    fframe = frame;
    PlayIntervarl();
}

void FrameAnimation::OnUpdate(float deltaTime) {
    if (!isPlaying_) return;
    const float length = Length();
    // A recount after ReloadFrame can find no frames in the middle of a play. The play then ends
    // without finishedCallBack.
    if (!(length > 0)) {
        isPlaying_ = false;
        return;
    }
    if (isClock ? fframe >= length : fframe < 0) {
        if (!TakeAnotherPass()) {
            // Forwards, a position of 10.4 in 10 frames goes back to 9, the last one. The callback
            // comes after everything else because it may start a new play or destroy the
            // animation.
            Stop(isClock ? TruncateToInt(length) - 1 : 0);
            return finishedCallBack(this);
        }
        WrapInto(length);
    }
    // The distance counts from the whole frame of the last call: after one at 2.3 the next comes
    // at 3 or later. A step across several frames makes a single call.
    if (intervalCallBack && std::abs(fframe - prevIntFrame_) >= 1) {
        if (!SurvivesIntervalCallBack()) return;
        prevIntFrame_ = std::trunc(fframe);
    }
    PlayIntervarl();
    fframe += (isClock ? fps : -fps) * deltaTime;
}

void FrameAnimation::OnDestroy() {
    intervalCallBack = nullptr;
    finishedCallBack = nullptr;
}

// Forwards in 10 frames, 3.6 gives 4 and 9.2 stays at 9. Backwards, 3.6 gives 3, and nothing goes
// below 0.
int FrameAnimation::GetNextIntFrame() {
    if (!isClock) return std::max(CurrentFrame(), 0);
    return TruncateToInt(std::min(std::trunc(fframe) + 1, std::trunc(Length()) - 1));
}

// A loop leaves the repeats untouched. Without one, a count of 2 allows three passes in all.
bool FrameAnimation::TakeAnotherPass() {
    if (isLoop) return true;
    if (repeatCout_ <= 0) return false;
    --repeatCout_;
    return true;
}

// Callers test first that the callback is set. On false they leave the update at once, so that a
// frame shown by a Stop inside the callback is not replaced.
bool FrameAnimation::SurvivesIntervalCallBack() {
    intervalCallBack(this);
    return isPlaying_ && !IsDestroyed();
}

// Shifts the last callback's frame by the same amount, which keeps the distance between the two:
// in 10 frames, 10.4 with 9 becomes 0.4 with -1, still 1.4 apart.
void FrameAnimation::WrapInto(float length) {
    float wrapped = std::fmod(fframe, length);
    // A tiny negative remainder plus the length can round up to the length itself, which is no
    // valid position; the cap is the next float below it.
    if (wrapped < 0) wrapped = std::min(wrapped + length, std::nextafter(length, 0.0f));
    prevIntFrame_ += wrapped - std::exchange(fframe, wrapped);
}

}  // namespace tarvo
