// The standard easing shapes. Each runs from 0 to 1; Back and Elastic go beyond on the way.
#pragma once

#include "engine/reflect/object.h"

namespace tarvo::engine {

// clang-format off
enum class TweenEase {
    Linear,
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    SineIn, SineOut, SineInOut,
    BackIn, BackOut, BackInOut,
    ElasticIn, ElasticOut, ElasticInOut,
    BounceIn, BounceOut, BounceInOut,
};
// clang-format on
void Describe(Enum<TweenEase>& e);

float Ease(TweenEase ease, float t);

}  // namespace tarvo::engine
