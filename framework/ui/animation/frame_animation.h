// A frame counter that runs at a frame rate, forwards or backwards, with loops, repeats and
// callbacks. A subclass says how many frames there are and shows them.
#pragma once

#include "framework/ui/animation/trunk_animation.h"

namespace tarvo {

class FrameAnimation : public TrunkAnimation {
public:
    using TrunkAnimation::OnUpdate;
    using TrunkAnimation::YieldPlay;

    static void Describe(Class<FrameAnimation>& c);

    void Play() final { Play(0); }
    void Stop() final { Stop(0); }
    // Backwards, the frame counts from the end. Without frames nothing plays.
    virtual void Play(float frame);
    virtual void Stop(int frame);
    Routine YieldPlay(int frame);

    // Leaves the playing state as it is.
    void ShowFrame(float frame);
    // The frames are counted again at their next use.
    void ReloadFrame() { isLoadedFrames_ = false; }

    float Length() {
        EnsureLoaded();
        return length_;
    }
    void SetLength(float length) { length_ = length; }
    int CurrentFrame() const { return TruncateToInt(fframe); }

    void OnUpdate(float deltaTime) override;
    void OnDestroy() override;

    // In the first update of a play, and whenever the position has moved a whole frame since.
    Action<FrameAnimation*> intervalCallBack;
    // Only when a play ends by itself.
    Action<FrameAnimation*> finishedCallBack;
    float fps = 30;
    float fframe = 0;
    // Forwards.
    bool isClock = true;
    bool isLoop = false;

protected:
    // Sets the length.
    virtual void LoadFrame() {}
    // Shows the frame at `fframe`.
    virtual void PlayIntervarl() {}

    int GetNextIntFrame();
    int GetFixedIntCurrentFrame() const { return isClock ? CurrentFrame() : FloorToInt(fframe); }

    // At the end of a pass: whether another follows. That uses up a repeat.
    bool TakeAnotherPass();
    // False if the callback has stopped or destroyed the animation.
    bool SurvivesIntervalCallBack();

private:
    void EnsureLoaded() {
        if (!std::exchange(isLoadedFrames_, true)) LoadFrame();
    }
    void WrapInto(float length);

    bool isLoadedFrames_ = false;
    float length_ = 0;
    float prevIntFrame_ = 0;
};

}  // namespace tarvo
