// Tweens that do not go straight from one value to another.
#pragma once

#include <vector>

#include "engine/tween/tween.h"

namespace tarvo::engine {

// Disturbances that die away and leave the property as they found it.
class TweenEffects {
public:
    static void Describe(Class<TweenEffects>& c);

    // Swings out by up to `amount` and back, `swings` times.
    static Tween& Wobble(SceneObject& target, TweenProperty property, Vector4 amount, float seconds,
                         int swings);
    // Jumps at random, by up to `amount` either way.
    static Tween& Shake(SceneObject& target, TweenProperty property, Vector4 amount, float seconds);
};

// A smooth way through points, measured so that it is travelled at an even speed.
class TweenPath final : public Object {
public:
    static void Describe(Class<TweenPath>& c);

    // An Error with fewer than two points.
    explicit TweenPath(const std::vector<Vector3>& points);

    float Length() const { return distances_.back(); }
    // By the part of the whole length, from 0 to 1.
    Vector3 PointAt(float part) const;
    // Moves the local position.
    Tween& Move(SceneObject& target, float seconds) const;

private:
    std::vector<Vector3> samples_;
    std::vector<float> distances_;
};

// A value that closes in on a goal without overshooting, the same at any frame rate.
class TweenSpring final : public Object {
public:
    static void Describe(Class<TweenSpring>& c);

    // After `lag` seconds it has come more than half of the way.
    explicit TweenSpring(float lagSeconds) : lag(lagSeconds) {}

    Vector4 Step(Vector4 goal, float seconds);

    float lag;
    Vector4 value{0};
    Vector4 velocity{0};
};

class TweenFollow {
public:
    static void Describe(Class<TweenFollow>& c);

    // Pulls a property of `follower` after that of `leader` on a spring, while both exist.
    static Tween& Start(SceneObject& follower, SceneObject& leader, TweenProperty property,
                        float lag);
};

}  // namespace tarvo::engine
