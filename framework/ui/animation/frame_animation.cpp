#include "framework/ui/animation/frame_animation.h"

#include <algorithm>

#include "engine/script/routine_value.h"

namespace tarvo {
namespace {

Routine PlayFrom(Ref<FrameAnimation> animation, int frame) {
    if (!animation) co_return;
    Routine finish = animation->YiedWaitFinish();
    animation->Play(static_cast<float>(frame));
    co_await finish;
}

}  // namespace

void FrameAnimation::Describe(Class<FrameAnimation>& c) {
    using Self = FrameAnimation;
    c.Base<TrunkAnimation>()
        .Callback("intervalCallBack", &Self::intervalCallBack)
        .Callback("finishedCallBack", &Self::finishedCallBack)
        .Field("fps", &Self::fps)
        .Field("isClock", &Self::isClock)
        .Field("isLoop", &Self::isLoop)
        .Field("fframe", &Self::fframe)
        .Property("length", &Self::Length, &Self::SetLength, kNotAuthored)
        .Property("currentFrame", &Self::CurrentFrame)
        .Method("Play", [](Self& self, float frame) { self.Play(frame); })
        .Method("Play", [](Self& self) { self.Play(); })
        .Method("Stop", [](Self& self, int frame) { self.Stop(frame); })
        .Method("Stop", [](Self& self) { self.Stop(); })
        .Method("YieldPlay", [](Self& self, int frame) { return self.YieldPlay(frame); })
        .Method("YieldPlay", [](Self& self) { return self.YieldPlay(); })
        .Method("ShowFrame", &Self::ShowFrame)
        .Method("ReloadFrame", &Self::ReloadFrame);
}

void FrameAnimation::Play(float frame) {
    const float length = Length();
    if (!(length > 0)) return;
    isPlaying_ = true;
    fframe = std::fmod(isClock ? frame : length - frame - 1, length);
    prevIntFrame_ = fframe - 1;
    PlayIntervarl();
}

void FrameAnimation::Stop(int frame) {
    isPlaying_ = false;
    ShowFrame(static_cast<float>(frame));
}

Routine FrameAnimation::YieldPlay(int frame) { return PlayFrom(this, frame); }

void FrameAnimation::ShowFrame(float frame) {
    EnsureLoaded();
    fframe = frame;
    PlayIntervarl();
}

void FrameAnimation::OnUpdate(float deltaTime) {
    if (!isPlaying_) return;
    const float length = Length();
    if (!(length > 0)) {
        isPlaying_ = false;
        return;
    }
    if (isClock ? fframe >= length : fframe < 0) {
        if (!TakeAnotherPass()) {
            Stop(isClock ? TruncateToInt(length) - 1 : 0);
            return finishedCallBack(this);
        }
        WrapInto(length);
    }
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

int FrameAnimation::GetNextIntFrame() {
    if (!isClock) return std::max(CurrentFrame(), 0);
    return TruncateToInt(std::min(std::trunc(fframe) + 1, std::trunc(Length()) - 1));
}

bool FrameAnimation::TakeAnotherPass() {
    if (isLoop) return true;
    if (repeatCout_ <= 0) return false;
    --repeatCout_;
    return true;
}

bool FrameAnimation::SurvivesIntervalCallBack() {
    intervalCallBack(this);
    return isPlaying_ && !IsDestroyed();
}

void FrameAnimation::WrapInto(float length) {
    float wrapped = std::fmod(fframe, length);
    if (wrapped < 0) wrapped = std::min(wrapped + length, std::nextafter(length, 0.0f));
    prevIntFrame_ += wrapped - std::exchange(fframe, wrapped);
}

}  // namespace tarvo
