/*
 * Counts how many steps each active child is from the middle one, turns the outward direction by
 * that many steps and puts the child at that point of the circle.
 */
#include "framework/ui/controls/tiled_circle_lay_out.h"

#include "engine/reflect/class.h"
#include "framework/ui/controls/cross_product.h"

namespace tarvo {
namespace {

// The turn stops at the target or, for a negative angle, opposite it.
Vector2 TurnTowards(Vector2 direction, Vector2 target, float radians) {
    // The sign tells which way round the target lies, so that positive `radians` turn towards it
    // on either side.
    const float toTarget = std::atan2(Cross(direction, target), glm::dot(direction, target));
    const float apart = std::abs(toTarget);
    const float turn = Clamp(radians, apart - kPi, apart) * (toTarget < 0 ? -1 : 1);
    return direction * std::cos(turn) + Vector2(-direction.y, direction.x) * std::sin(turn);
}

}  // namespace

void TiledCircleLayOut::Describe(Class<TiledCircleLayOut>& c) {
    c.Base<Component>()
        .Summary(
            "Places its active children, whenever it is enabled, on an arc through its origin, "
            "where the middle one sits.")
        .Field("toCenter", &TiledCircleLayOut::toCenter,
               "the direction from the origin to the circle's centre")
        .Field("radius", &TiledCircleLayOut::radius, "the circle's radius, in units")
        .Field("offset", &TiledCircleLayOut::offset,
               "twice the distance between neighbours along the arc, in units")
        .Method("ReLayout", &TiledCircleLayOut::ReLayout, "places the children again now");
}

void TiledCircleLayOut::ReLayout() {
    std::vector<Transform*> items;
    for (Transform* child : GetTransform().Children()) {
        if (child->GetSceneObject().IsActive()) items.push_back(child);
    }
    const Vector2 inwards = Normalized(toCenter);
    // Four children get 1.5, 0.5, -0.5 and -1.5, so with an even number the origin falls between
    // two of them.
    float stepsFromMiddle = static_cast<float>(std::ssize(items) - 1) / 2;
    for (Transform* item : items) {
        // With the default values one step is 20 / 400 = 0.05 radians, which is 10 units of arc on
        // a radius of 200.
        const float angle = stepsFromMiddle-- * offset / (2 * radius);
        const Vector2 outwards = TurnTowards(-inwards, TurningTarget(), angle);
        // The circle's centre plus one radius outwards; for a middle child the two cancel out.
        item->SetLocalPosition(Vector3((inwards + outwards) * radius, 0));
    }
}

Vector2 TiledCircleLayOut::TurningTarget() const {
    if (toCenter.x != 0) return {0, toCenter.x > 0 ? -1 : 1};
    // With the centre straight above or below, a vertical target would lie along the starting
    // direction and name no side.
    return {toCenter.y > 0 ? 1 : -1, 0};
}

}  // namespace tarvo
