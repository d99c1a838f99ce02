// The base of every UI animation. There is no central driver: each one advances itself once a
// frame, by a step of animation time that follows from the global switches and its own flags.
#pragma once

#include <map>

#include "framework/core/prelude.h"

namespace tarvo {

// Process-wide, and also reached as statics of AnimationTool.
struct AnimationSwitches {
    static inline float timeScale = 1;
    // Off, every frame counts as the same fixed step, however long it took.
    static inline bool isRealTime = true;
    // Caps that fixed step by the frame's own length.
    static inline bool isFixedUnRealTime = false;
    static inline bool isPaused = false;
};

class TrunkAnimation : public Component {
public:
    static void Describe(Class<TrunkAnimation>& c);

    bool IsPlaying() const { return isPlaying_; }
    virtual void Play() {}
    virtual void Stop() {}
    // Both end early if the animation is destroyed.
    virtual Routine YieldPlay();
    Routine YiedWaitFinish();

    // Passes after the first. Playing uses them up.
    void SetRepeat(int count) { repeatCout_ = count; }

    // Calls OnInit, the first time only.
    void Init();
    virtual void OnInit() {}
    // Every frame that is not paused, playing or not.
    virtual void OnUpdate(float /*deltaTime*/) {}

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() final;

    bool isReceivePause = true;
    bool isReceiveTimeScale = true;
    // Steps by the unscaled frame time.
    bool unScaleTimeScale = false;
    // Plays whenever it is enabled, and when it is created.
    bool isAutoPlay = false;
    bool isPlayAwake = false;

protected:
    // Waits in the animation time of `clock`. The id is unique among its running waits.
    static Routine WaitTime(Ref<TrunkAnimation> clock, float second, std::int64_t id);

    float gap_ = 0.017f;
    int repeatCout_ = 0;
    bool isPlaying_ = false;

private:
    float Step() const;

    bool isInit_ = false;
    std::map<std::int64_t, float> currentWaitTime_;
};

}  // namespace tarvo
