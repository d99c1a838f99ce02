/*
 * Evaluates curves made of keys, and converts them to and from rows of four numbers. Lists, rows
 * and scripts all add their keys through AddKey, which keeps them sorted by time. Evaluate depends
 * on that order: it searches for the two keys around a time and gives them to Hermite.
 */
#include "engine/scene/animation_curve.h"

#include <algorithm>

#include "engine/reflect/class.h"

namespace tarvo::engine {
namespace {

using Key = AnimationCurve::Key;

float Hermite(const Key& from, const Key& to, float time) {
    // This comes before the arithmetic, as an infinite slope times a t of 0 would give NaN.
    if (std::isinf(from.outTangent) || std::isinf(to.inTangent)) return from.value;
    const float span = to.time - from.time;
    const float t = (time - from.time) / span;
    const float rise = to.value - from.value;
    // Slopes are per unit of time while t runs from 0 to 1, so they are scaled by the span.
    // Evaluate passes two keys with different times, so the span is above 0.
    const float out = from.outTangent * span;
    const float in = to.inTangent * span;
    // With slopes of 0 and a rise from 0 to 1, t = 0.25 gives 0.25 * 0.25 * (3 - 0.5) = 0.15625.
    return from.value + t * (out + t * (3 * rise - 2 * out - in + t * (out + in - 2 * rise)));
}

AnimationCurve FromRows(const std::vector<Vector4>& rows) {
    AnimationCurve curve;
    for (const Vector4& row : rows) curve.AddKey({row.x, row.y, row.z, row.w});
    return curve;
}

std::vector<Vector4> ToRows(const AnimationCurve& curve) {
    std::vector<Vector4> rows;
    for (const Key& k : curve.Keys()) rows.emplace_back(k.time, k.value, k.inTangent, k.outTangent);
    return rows;
}

}  // namespace

void AnimationCurve::Describe(Class<AnimationCurve>& c) {
    using Rows = const std::vector<Vector4>&;
    using Slope = std::optional<float>;
    c.Summary(
         "A value that changes with time through keys, smoothly between them; before the "
         "first key and after the last it holds their values.")
        .Constructor<>("a curve without keys, which is 0 everywhere")
        .Constructor([](Rows rows) { return FromRows(rows); })
        .Static("Linear", &Linear, "from (0, 0) to (1, 1) in a straight line")
        .Static("Smooth", &Smooth, "from (0, 0) to (1, 1), flat at both ends")
        .Property(
            "keys", &ToRows, [](AnimationCurve& self, Rows rows) { self = FromRows(rows); },
            "its keys, each a Vector4 of (time, value, slope in, slope out); a curve is a "
            "value, so a change counts only once it is assigned back")
        .Method(
            "AddKey",
            [](AnimationCurve& self, float time, float value, Slope in, Slope out) {
                self.AddKey({time, value, in.value_or(0), out.value_or(0)});
            },
            "adds a key (time, value, slope in, slope out), in order of time; slopes left out are "
            "0")
        .Method("Evaluate", &AnimationCurve::Evaluate, "its value at a time");
}

AnimationCurve::AnimationCurve(std::initializer_list<Key> keys) {
    keys_.reserve(keys.size());
    for (const Key& key : keys) AddKey(key);
}

void AnimationCurve::AddKey(const Key& key) {
    if (!std::isfinite(key.time)) throw Error("the time of a key must be finite");
    // A key goes after those with the same time. If values 0 and then 5 are added at time 1, the
    // curve heads for 0 before that time and is 5 at it.
    keys_.insert(std::ranges::upper_bound(keys_, key.time, {}, &Key::time), key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time >= keys_.back().time) return keys_.back().value;
    // Written as a negation so that a NaN time, which fails every comparison, ends here and does
    // not reach the search.
    if (!(time >= keys_.front().time)) return keys_.front().value;
    // The checks above leave a key on either side of the time, so both next[-1] and *next exist.
    const auto next = std::ranges::upper_bound(keys_, time, {}, &Key::time);
    return Hermite(next[-1], *next, time);
}

}  // namespace tarvo::engine
