// Between screen pixels and the space of a rectangle. A null camera stands for an overlay canvas,
// whose world coordinates are screen pixels.
#pragma once

#include <optional>

#include "engine/render/camera.h"
#include "engine/scene/transform.h"

namespace tarvo::engine {

// None where the line of sight misses the rectangle's plane.
std::optional<Vector3> ScreenPointToWorld(const Transform& rect, Vector2 point,
                                          const Camera* camera);
std::optional<Vector2> ScreenPointToLocal(const Transform& rect, Vector2 point,
                                          const Camera* camera);
bool RectContainsScreenPoint(const Transform& rect, Vector2 point, const Camera* camera);
Vector2 WorldToScreenPoint(Vector3 world, const Camera* camera);

// Components on a graphic's object or above it that implement this may refuse a pointer hit.
// Disabled ones are asked too.
class IRaycastFilter {
public:
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* camera) const = 0;

protected:
    ~IRaycastFilter() = default;
};

}  // namespace tarvo::engine
