/*
 * Casts rays along z at a turned box with a ball in front of it, and checks the distance of the
 * nearest hit from C++ and the object hit from Lua.
 */
#include "engine/scene/collider.h"

#include "tests/support/fixture.h"

namespace tarvo {
namespace {

using ColliderTest = EngineTest;

TEST_F(ColliderTest, ARayHitsTheNearestShapeWithinItsReach) {
    auto& box = SceneObject::Create("Box").AddComponent<BoxCollider>();
    box.GetTransform().SetPosition({0, 0, 10});
    box.GetTransform().SetLocalScale({4, 2, 2});
    // The turn lays the long side along z, so the box reaches from z 8 to 12 and from x -1 to 1.
    box.GetTransform().SetLocalEulerAngles({0, 90, 0});
    auto& ball = SceneObject::Create("Ball").AddComponent<SphereCollider>();
    ball.center = {0, 0, 5};
    const auto distance = [](Vector3 from, float reach = 100) {
        // The direction has length 2, yet distances come back in world units: the ball of radius
        // 0.5 at z 5 is hit at 4.5. A miss becomes -1.
        return Collider::Raycast({from, {0, 0, 2}}, reach)
            .value_or(RayHit{.distance = -1})
            .distance;
    };
    EXPECT_NEAR(distance({0, 0, 0}), 4.5f, 1e-4);
    // This ray passes 0.57 from the ball's axis, just outside its radius, and goes on to the box.
    EXPECT_NEAR(distance({0.4f, 0.4f, 0}), 8, 1e-4) << "past the ball";
    EXPECT_EQ(distance({1.1f, 0, 0}), -1) << "beside the box";
    EXPECT_EQ(distance({0, 0, 0}, 4), -1) << "out of reach";
    EXPECT_EQ(distance({0, 0, 13}), -1) << "behind the ray";
    ball.SetEnabled(false);
    EXPECT_EQ(
        Eval("Engine.Collider.Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), 9).sceneObject.name"),
        "Box");
}

}  // namespace
}  // namespace tarvo
