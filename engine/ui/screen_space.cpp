#include "engine/ui/screen_space.h"

namespace tarvo::engine {

std::optional<Vector3> ScreenPointToWorld(const Transform& rect, Vector2 point,
                                          const Camera* camera) {
    const Ray sight = camera ? camera->ScreenPointToRay(point) : Ray{{point, 0}, {0, 0, 1}};
    const Vector3 normal = rect.Forward();
    const float approach = glm::dot(sight.direction, normal);
    if (!(std::abs(approach) > 1e-6f)) return std::nullopt;
    const float distance = glm::dot(rect.Position() - sight.origin, normal) / approach;
    if (camera && distance < 0) return std::nullopt;
    return sight.At(distance);
}

std::optional<Vector2> ScreenPointToLocal(const Transform& rect, Vector2 point,
                                          const Camera* camera) {
    const std::optional<Vector3> world = ScreenPointToWorld(rect, point, camera);
    if (!world) return std::nullopt;
    return Vector2(rect.InverseTransformPoint(*world));
}

bool RectContainsScreenPoint(const Transform& rect, Vector2 point, const Camera* camera) {
    // An axis that is scaled to nothing would map every point into the rectangle.
    const Vector3 scale = rect.LossyScale();
    if (scale.x == 0 || scale.y == 0) return false;
    const std::optional<Vector2> local = ScreenPointToLocal(rect, point, camera);
    return local && rect.GetRect().Contains(*local);
}

Vector2 WorldToScreenPoint(Vector3 world, const Camera* camera) {
    return Vector2(camera ? camera->WorldToScreenPoint(world) : world);
}

}  // namespace tarvo::engine
