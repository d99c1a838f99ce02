// Where something sits in a rectangle that has room to spare.
#pragma once

#include "engine/base/math.h"
#include "engine/reflect/object.h"

namespace tarvo::engine {

// clang-format off
enum class Alignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
// clang-format on
void Describe(Enum<Alignment>& e);

// From (0, 0) for the lower left to (1, 1) for the upper right.
inline Vector2 PivotOf(Alignment alignment) {
    const int index = static_cast<int>(alignment);
    return Vector2(index % 3, 2 - index / 3) * 0.5f;
}

}  // namespace tarvo::engine
