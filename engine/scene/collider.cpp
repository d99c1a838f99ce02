/*
 * Keeps a list of the enabled colliders and finds the one that a ray reaches first. A raycast
 * walks the list, takes the ray into each object's own space and asks the shape's Entry for the
 * distance. A shape may answer with a negative number, for a ray that starts inside or beyond it;
 * the raycast rejects those.
 */
#include "engine/scene/collider.h"

#include <algorithm>
#include <limits>

#include "engine/reflect/class.h"
#include "engine/scene/transform.h"

namespace tarvo::engine {
namespace {

std::vector<Ref<Collider>> enabledColliders;

}  // namespace

void Collider::Describe(Class<Collider>& c) {
    c.Base<Component>()
        .Summary("A shape that rays can hit; the base of the box and the sphere.")
        .Field("center", &Collider::center, "the shape's middle, in its object's own space")
        .Static(
            "Raycast",
            [](Vector3 origin, Vector3 direction, float maxDistance) {
                const RayHit hit = Raycast({origin, direction}, maxDistance).value_or(RayHit{});
                return std::tuple(hit.collider, hit.point, hit.distance);
            },
            "casts a ray (origin, direction, greatest distance) and gives the nearest collider it "
            "hits, the point and the distance; nil first if it hits none");
}

std::optional<RayHit> Collider::Raycast(Ray ray, float maxDistance) {
    ray.direction = Normalized(ray.direction);
    std::optional<RayHit> nearest;
    for (const Ref<Collider>& collider : enabledColliders) {
        const Matrix4 toLocal = collider->GetTransform().WorldToLocal();
        // The local direction must keep its length, so that steps stay world units. On an object
        // scaled by 2 it is 0.5 long, and a face 3 local units away is 6 steps off.
        const std::optional<float> distance =
            collider->Entry(MultiplyPoint(toLocal, ray.origin) - collider->center,
                            MultiplyVector(toLocal, ray.direction));
        // Written as a negation so that a NaN is skipped too.
        if (!distance || !(*distance >= 0 && *distance <= maxDistance)) continue;
        nearest = RayHit{collider, ray.At(*distance), *distance};
        // Later colliders must be at least as near; of two equally near, the later in the list
        // wins.
        maxDistance = *distance;
    }
    return nearest;
}

void Collider::OnEnable() { enabledColliders.emplace_back(this); }
void Collider::OnDisable() { std::erase(enabledColliders, Ref(this)); }

void BoxCollider::Describe(Class<BoxCollider>& c) {
    c.Base<Collider>()
        .Summary("A box that rays can hit.")
        .Field("size", &BoxCollider::size, "its size along its object's axes");
}

// The ray is inside the box from its last entry between a pair of faces to its first exit. Origin
// -3, step 1 and size 1 give 2.5 and 3.5 on one axis.
std::optional<float> BoxCollider::Entry(Vector3 origin, Vector3 step) const {
    float exit = std::numeric_limits<float>::infinity();
    float entry = -exit;
    for (int axis = 0; axis < 3; ++axis) {
        const float half = std::abs(size[axis]) / 2;
        // Parallel to these faces, the ray is between them always or never, and there is nothing
        // to divide by.
        if (step[axis] == 0) {
            if (std::abs(origin[axis]) > half) return std::nullopt;
            continue;
        }
        const float toFront = (-std::copysign(half, step[axis]) - origin[axis]) / step[axis];
        entry = std::max(entry, toFront);
        exit = std::min(exit, toFront + 2 * half / std::abs(step[axis]));
    }
    return entry <= exit ? std::optional(entry) : std::nullopt;
}

void SphereCollider::Describe(Class<SphereCollider>& c) {
    c.Base<Collider>()
        .Summary("A ball that rays can hit.")
        .Field("radius", &SphereCollider::radius, "its radius, in its object's units");
}

std::optional<float> SphereCollider::Entry(Vector3 origin, Vector3 step) const {
    const float speedSquared = SquaredLength(step);
    if (speedSquared == 0) return std::nullopt;
    // From -3 with step 1, the point nearest the centre is 3 steps away; a radius of 0.5 then
    // gives an entry at 2.5.
    const float toNearest = -glm::dot(origin, step) / speedSquared;
    const float halfChordSquared = radius * radius - SquaredLength(origin + step * toNearest);
    if (halfChordSquared < 0) return std::nullopt;
    return toNearest - std::sqrt(halfChordSquared / speedSquared);
}

}  // namespace tarvo::engine
