/*
 * Reshapes linear progress. One "In" function per family is enough, as Out and InOut are mirrored
 * from it; this relies on the enumeration holding Linear first and then In, Out and InOut for each
 * family in the table's order.
 */
#include "engine/tween/ease.h"

#include "engine/reflect/class.h"

namespace tarvo::engine {
namespace {

// Seen backwards, a ball that falls and then bounces three times, each time half as long.
float Bounce(float t) {
    constexpr float kFall = 1 / 2.75f;
    // Counted in falls from the end. At t = 0.5, x is 1.375, past the fall's 1, so the first
    // bounce applies: peak 1.5, half 0.5, height 0.25 - 0.015625 = 0.234375.
    const float x = (1 - t) / kFall;
    float peak = 0;
    float half = 1;
    for (int bounce = 0; bounce < 3 && x > peak + half; ++bounce) {
        peak += half * 1.5f;
        half /= 2;
    }
    return half * half - (x - peak) * (x - peak);
}

// The "In" form of each family, in the order of the enumeration.
constexpr float (*kFamilies[])(float) = {
    [](float t) { return t * t; },
    [](float t) { return t * t * t; },
    [](float t) { return 1 - std::cos(t * kPi / 2); },
    [](float t) { return t * t * (2.7f * t - 1.7f); },
    [](float t) { return t * std::exp(6 * (t - 1)) * std::cos(6.5f * kPi * (t - 1)); },
    Bounce,
};

}  // namespace

void Describe(Enum<TweenEase>& e) {
    e.Summary(
         "The shape of a tween's way from start to end: In starts slowly, Out ends slowly, "
         "InOut does both; Back overshoots, Elastic springs, Bounce bounces.")
        .Values({"Linear"})
        .Values({"QuadIn", "QuadOut", "QuadInOut"})
        .Values({"CubicIn", "CubicOut", "CubicInOut"})
        .Values({"SineIn", "SineOut", "SineInOut"})
        .Values({"BackIn", "BackOut", "BackInOut"})
        .Values({"ElasticIn", "ElasticOut", "ElasticInOut"})
        .Values({"BounceIn", "BounceOut", "BounceInOut"});
}

float Ease(TweenEase ease, float t) {
    t = Clamp01(t);
    // The ends are returned as they are, so rounding in a shape cannot miss them.
    if (ease == TweenEase::Linear || t == 0 || t == 1) return t;
    // SineOut is number 8, so index is 7: family 2, Sine, and form 1, Out.
    const int index = static_cast<int>(ease) - 1;
    const auto in = kFamilies[index / 3];
    if (index % 3 == 0) return in(t);
    if (index % 3 == 1) return 1 - in(1 - t);
    // Two half-size copies that meet at 0.5: QuadInOut gives 0.125 at 0.25 and 0.875 at 0.75.
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

}  // namespace tarvo::engine
