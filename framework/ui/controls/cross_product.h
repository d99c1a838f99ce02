// The cross product in the plane: positive when `v` points to the left of `u`.
#pragma once

#include "framework/core/prelude.h"

namespace tarvo {

inline float Cross(Vector2 u, Vector2 v) { return u.x * v.y - u.y * v.x; }

}  // namespace tarvo
