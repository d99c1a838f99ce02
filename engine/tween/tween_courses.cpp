/*
 * Each tween here gets a course: a function that takes the start value, the end value and the
 * progress t, and returns the value to set. Wobble and Shake read the end value as a reach around
 * the start. A path ignores both and looks up a point by t, while a follower ignores t as well and
 * steps a spring by the frame's time. TweenPath does its measuring once, in the constructor, so
 * that a lookup is a search and a blend.
 */
#include "engine/tween/tween_courses.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <algorithm>
#include <glm/gtx/spline.hpp>

#include "engine/base/random.h"
#include "engine/reflect/class.h"
#include "engine/scene/time.h"
#include "engine/tween/tweens.h"

namespace tarvo::engine {

void TweenEffects::Describe(Class<TweenEffects>& c) {
    c.Summary("Disturbances of a property that die away and leave it as they found it.")
        .Static(
            "Wobble",
            [](SceneObject& target, TweenProperty property, const Value& amount, float seconds,
               std::optional<int> swings) {
                // A plain number fills all four channels, so an amount of 0.5 swings every axis
                // alike.
                return &Wobble(target, property, ChannelsOf(amount), seconds, swings.value_or(3));
            },
            "swings a property out by up to an amount and back (target, property, amount, "
            "seconds, swings: 3 if none)")
        .Static(
            "Shake",
            [](SceneObject& target, TweenProperty property, const Value& amount, float seconds) {
                return &Shake(target, property, ChannelsOf(amount), seconds);
            },
            "jumps a property at random by up to an amount either way (target, property, amount, "
            "seconds)");
}

Tween& TweenEffects::Wobble(SceneObject& target, TweenProperty property, Vector4 amount,
                            float seconds, int swings) {
    return Tweens::To(target, property, amount, seconds)
        .Along([swings](Vector4 rest, Vector4 reach, float t) {
            // Each swing is half a sine wave, to one side of the rest value, and 1 - t shrinks it
            // to nothing at the end. With 3 swings the first crest is near t = 1/6, where the
            // offset is 5/6 of the reach.
            return rest + reach * (1 - t) * std::sin(t * kPi * swings);
        });
}

Tween& TweenEffects::Shake(SceneObject& target, TweenProperty property, Vector4 amount,
                           float seconds) {
    return Tweens::To(target, property, amount, seconds)
        .Along([](Vector4 rest, Vector4 reach, float t) {
            // Each channel draws its own factor at every call. `reach` is a copy, so the draws do
            // not pile up from one call to the next.
            for (int i = 0; i < 4; ++i) reach[i] *= Random::Range(-1, 1);
            return rest + reach * (1 - t);
        });
}

void TweenPath::Describe(Class<TweenPath>& c) {
    c.Summary("A smooth way through points, travelled at an even speed.")
        .Constructor<const std::vector<Vector3>&>("a way through a list of at least two points")
        .Property("length", &TweenPath::Length, "how long the way is, in the units of its points")
        .Method("PointAt", &TweenPath::PointAt, "the point a share of the way along, from 0 to 1")
        .Method("Move", &TweenPath::Move,
                "a tween that moves an object's local position along the way (object, seconds)");
}

TweenPath::TweenPath(const std::vector<Vector3>& points) {
    // Two points make one span, which gives PointAt at least one chord to blend along.
    if (points.size() < 2) throw Error("a path needs at least two points");
    // Every span between neighbouring points is cut into this many chords, so three points give 33
    // samples.
    constexpr float kChords = 16;
    samples_.push_back(points.front());
    distances_.push_back(0);
    for (std::size_t i = 0, last = points.size() - 1; i < last; ++i) {
        for (float k = 1; k <= kChords; ++k) {
            // The curve needs a neighbour on either side of the span. At the ends the end point
            // stands in for the missing one, so two points a and b are read as a, a, b, b.
            const Vector3 point =
                glm::catmullRom(points[i > 0 ? i - 1 : 0], points[i], points[i + 1],
                                points[std::min(i + 2, last)], k / kChords);
            // This goes before the push below, while samples_.back() is still the previous point.
            // Both lists keep the same size, and distances_[i] is the way travelled up to
            // samples_[i].
            distances_.push_back(distances_.back() + glm::distance(samples_.back(), point));
            samples_.push_back(point);
        }
    }
    // Ends the way exactly on the last point, free of the curve's rounding.
    samples_.back() = points.back();
}

Vector3 TweenPath::PointAt(float part) const {
    const float distance = Clamp01(part) * Length();
    // Leaving out the first and last entries keeps `next` between 1 and the last index, so both
    // samples below exist. With distances 0, 1 and 3, a part of 0.5 is a distance of 1.5: `next`
    // is 2, and the point lies a quarter of the way from sample 1 to sample 2.
    const std::size_t next =
        std::upper_bound(distances_.begin() + 1, distances_.end() - 1, distance) -
        distances_.begin();
    return glm::mix(samples_[next - 1], samples_[next],
                    InverseLerp(distances_[next - 1], distances_[next], distance));
}

Tween& TweenPath::Move(SceneObject& target, float seconds) const {
    // The course holds a copy of the path, so the tween does not depend on this object's life.
    return Tweens::To(target, TweenProperty::LocalPosition, {}, seconds)
        .Along([path = *this](Vector4, Vector4, float t) { return Vector4(path.PointAt(t), 0); });
}

void TweenSpring::Describe(Class<TweenSpring>& c) {
    c.Summary("A value that closes in on a goal without overshooting, the same at any frame rate.")
        .Constructor<float>("a spring of a lag in seconds")
        .Field("lag", &TweenSpring::lag,
               "after this many seconds it has come more than half of the way")
        .Field("value", &TweenSpring::value, "where it is, as four numbers")
        .Field("velocity", &TweenSpring::velocity, "how fast it moves, a second")
        .Method(
            "Step",
            [](TweenSpring& self, const Value& goal, float seconds) {
                return self.Step(ChannelsOf(goal), seconds);
            },
            "moves it towards a goal (a number, vector or colour) for a time in seconds, and "
            "gives its value");
}

// The exact motion of a critically damped spring.
Vector4 TweenSpring::Step(Vector4 goal, float seconds) {
    // Written as a negation so that a lag that is not a number also lands here, along with zero
    // and negative ones. The value then jumps to the goal and rests.
    if (!(lag > 1e-6f)) {
        velocity = Vector4(0);
        return value = goal;
    }
    // From rest, after `lag` seconds, the drift is twice the offset and the decay is exp(-2), so 3
    // * 0.135 = 0.41 of the way is left.
    const float rate = 2 / lag;
    const float decay = std::exp(-rate * seconds);
    const Vector4 offset = value - goal;
    const Vector4 drift = (velocity + rate * offset) * seconds;
    // Uses the drift worked out from the old velocity, so it has to come after that line.
    velocity = (velocity - rate * drift) * decay;
    return value = goal + (offset + drift) * decay;
}

void TweenFollow::Describe(Class<TweenFollow>& c) {
    c.Summary("Pulls a property of one object after the same property of another, on a spring.")
        .Static("Start", &Start,
                "starts the pull (follower, leader, property, lag in seconds) while both exist; "
                "gives its tween");
}

Tween& TweenFollow::Start(SceneObject& follower, SceneObject& leader, TweenProperty property,
                          float lag) {
    TweenSpring spring(lag);
    // Starting from the follower's present value avoids a jump in the first frame.
    spring.value = ReadProperty(follower, property);
    Tween& tween = Tweens::To(follower, property, {}, 1).Loop(TweenLoop::Restart, 0);
    // The course owns its copy of the spring and is mutable, so value and velocity carry over from
    // call to call. Its pace comes from the lag, not from the tween's one second.
    return tween.Along([&tween, spring, property, leader = Ref<SceneObject>(leader)](
                           Vector4, Vector4, float) mutable {
        if (leader) return spring.Step(ReadProperty(*leader, property), Time::DeltaTime());
        tween.Cancel();
        return spring.value;
    });
}

}  // namespace tarvo::engine
