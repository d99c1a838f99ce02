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

namespace {

// An overlay's line of sight runs along z, so a point that it finds in a rectangle lies in the
// box that the rectangle's corners span on the screen. That box comes from the world matrix alone,
// without the inverse that the exact test needs; its edges get a little slack for rounding.
bool OutsideOverlayBox(const Transform& rect, Vector2 point) {
    const Matrix4& world = rect.LocalToWorld();
    const Rect local = rect.GetRect();
    const Vector2 half = local.Size() * 0.5f;
    const Vector2 centre(MultiplyPoint(world, Vector3(local.Center(), 0)));
    const Vector2 reach(std::abs(world[0][0]) * half.x + std::abs(world[1][0]) * half.y,
                        std::abs(world[0][1]) * half.x + std::abs(world[1][1]) * half.y);
    const Vector2 away = glm::abs(point - centre);
    const float slack = 1e-3f * (1 + reach.x + reach.y + std::abs(centre.x) + std::abs(centre.y));
    return away.x > reach.x + slack || away.y > reach.y + slack;
}

}  // namespace

bool RectContainsScreenPoint(const Transform& rect, Vector2 point, const Camera* camera) {
    if (!camera && OutsideOverlayBox(rect, point)) return false;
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
