// The animations that move, turn and scale their own scene object. All follow their curve beyond
// `from` and `to`.
#pragma once

#include "framework/ui/animation/tween_animation.h"

namespace tarvo {

class ScaleAnimation final : public TTweenAnimation {
public:
    static void Describe(Class<ScaleAnimation>& c);

    void TweenPlayIntervarl(float value) override;

    Vector3 from{0.5f};
    Vector3 to{1};
};

class RotateAnimation final : public TTweenAnimation {
public:
    static void Describe(Class<RotateAnimation>& c);

    void TweenPlayIntervarl(float value) override;

    // Euler angles.
    Vector3 from{0};
    Vector3 to{180};
};

class LineAnimation : public TTweenAnimation {
public:
    static void Describe(Class<LineAnimation>& c);

    void TweenPlayIntervarl(float value) override;

    // An axis with exactly 1 here is left where it is, for others to move.
    Vector3 isLockAxes{0, 0, 1};
    Vector3 from{0};
    Vector3 to{0};
};

// Moves the anchored position.
class RTLineAnimation final : public LineAnimation {
public:
    static void Describe(Class<RTLineAnimation>& c);

    void TweenPlayIntervarl(float value) override;
};

class BezierLineAnimation final : public TTweenAnimation {
public:
    static void Describe(Class<BezierLineAnimation>& c);

    Vector3 GetPointAtTime(Vector3 p0, Vector3 p1, Vector3 p2, float t) const;
    void TweenPlayIntervarl(float value) override;

    Vector3 from{0};
    // The control point.
    Vector3 cross{0};
    Vector3 to{0};
};

// Goes along a line and swings to its left by a second curve.
class FantasyLineAnimation final : public TTweenAnimation {
public:
    static void Describe(Class<FantasyLineAnimation>& c);

    void TweenPlayIntervarl(float value) override;

    AnimationCurve fantasyCurve{{0, 0, 0, 0}, {1, 0, 0, 0}};
    // The swing for a curve value of 1, in lengths of the line.
    float fantasyCurveRange = 1;
    Vector3 isLockAxes{0, 0, 1};
    Vector3 from{0};
    Vector3 to{0};
    // Turns the object by the slope of the swing.
    bool IsLineDirection = false;

protected:
    void TweenLoadFrame() override;

private:
    float Heading(float value) const;

    Vector3 swing_{0};
};

// Jumps about on a circle in real time, whatever the time scales are.
class ShakeAnimation final : public TrunkAnimation {
public:
    using TrunkAnimation::OnUpdate;

    static void Describe(Class<ShakeAnimation>& c);

    void Play() override;
    // Puts the object back.
    void Stop() override;
    void OnUpdate(float deltaTime) override;

    float shakeRange = 0;
    // Seconds between jumps.
    float shakeRate = 0;
    // That axis is not shaken.
    bool lookX = false;
    bool lookY = false;

private:
    float sinceJump_ = 0;
    std::optional<Vector3> cachePos_;
};

}  // namespace tarvo
