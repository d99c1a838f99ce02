// Shapes that rays can hit, for picking objects in the scene. Nothing collides or moves.
#pragma once

#include <optional>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace tarvo::engine {

class Collider;

struct RayHit {
    Ref<Collider> collider;
    Vector3 point;
    float distance = 0;
};

class Collider : public Component {
public:
    static void Describe(Class<Collider>& c);

    // The nearest of the enabled colliders. One that the ray starts inside is not hit.
    static std::optional<RayHit> Raycast(Ray ray, float maxDistance);

    void OnEnable() override;
    void OnDisable() override;

    // In the object's own space, as the shape is: it moves, turns and scales with the object.
    Vector3 center;

protected:
    // For a ray from the centre's point of view: how many steps it takes to enter the shape.
    virtual std::optional<float> Entry(Vector3 origin, Vector3 step) const = 0;
};

class BoxCollider final : public Collider {
public:
    static void Describe(Class<BoxCollider>& c);

    Vector3 size{1};

private:
    std::optional<float> Entry(Vector3 origin, Vector3 step) const override;
};

class SphereCollider final : public Collider {
public:
    static void Describe(Class<SphereCollider>& c);

    float radius = 0.5f;

private:
    std::optional<float> Entry(Vector3 origin, Vector3 step) const override;
};

}  // namespace tarvo::engine
