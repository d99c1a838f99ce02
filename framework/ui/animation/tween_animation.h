// A frame animation whose frames are seconds, and which hands a curve's value to its subclass to
// write. Each pass, in either direction, holds still for `delay` and then moves for `duration`.
#pragma once

#include "engine/scene/animation_curve.h"
#include "framework/ui/animation/frame_animation.h"

namespace tarvo {

enum class TweenPlayType { Normal, PingPong };
void Describe(Enum<TweenPlayType>& e);

class TTweenAnimation : public FrameAnimation {
public:
    using FrameAnimation::OnUpdate;
    using FrameAnimation::Play;
    using FrameAnimation::Stop;

    static void Describe(Class<TTweenAnimation>& c);

    // Backwards it starts from the end, whatever the frame.
    void Play(float frame) override;
    // Writes the value at that second, in the direction of the last pass.
    void Stop(int frame) override;

    // Writes the animated property. 0 is the start and 1 the end; a curve may go beyond both.
    virtual void TweenPlayIntervarl(float /*value*/) {}

    void OnEnable() override;
    void OnUpdate(float deltaTime) override;
    void OnDestroy() override;

    // The default starts fast and eases out.
    AnimationCurve animationCurve{{0, 0, 0, 1.7f}, {1, 1, 0.3f, 0}};
    float delay = 0;
    float duration = 1;
    TweenPlayType tweenType = TweenPlayType::Normal;
    // From 0 up, a position that is taken whenever the tween is enabled.
    float startValue = -1;

protected:
    TTweenAnimation() = default;

    // At the start of every play.
    virtual void TweenLoadFrame();
    void PlayIntervarl() final;

    // The running pass goes forwards.
    bool mClock_ = false;

private:
    void Write(float time) { TweenPlayIntervarl(animationCurve.Evaluate(time)); }
    bool BeginNextPass(float length);

    bool hasBounced_ = false;
};

}  // namespace tarvo
