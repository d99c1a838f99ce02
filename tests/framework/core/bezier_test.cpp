/*
 * Checks from Lua how a curve segment, and a chain of segments, turn a fraction into a point, a
 * direction and a length.
 */
#include "tests/support/fixture.h"

namespace tarvo {
namespace {

using BezierTest = EngineTest;

// Two points give a line of length 5 that goes on past its end at t = 2. With three, the point at
// 0.5 is 0.5 * (1, 2) + 0.25 * (2, 0) = (1, 1).
TEST_F(BezierTest, ASegmentIsStraightOrCurvedByItsNumberOfPoints) {
    Lua(R"(
        local line = Bezier(Vector3(0, 0, 0), Vector3(3, 4, 0))
        assert(line:CalLenth() == 5 and line:GetDir(0.5) == Vector3(0.6, 0.8, 0))
        assert(line:GetPointAtTime(2) == Vector3(6, 8, 0), "t is not clamped")

        local curve = Bezier(Vector3(0, 0, 0), Vector3(1, 2, 0), Vector3(2, 0, 0))
        assert(curve:GetPointAtTime(0.5) == Vector3(1, 1, 0))
        assert(curve:GetDir(1) == Vector3.zero)
        curve:CalLenth()
        assert(math.abs(curve.length - 2.9579) < 0.001)
    )");
}

// Lengths 1, 0 and 3 leave two segments and a total of 4. Half of that is 2: 1 along the first,
// then 1 up the other. Unlike a lone segment, a group clamps t.
TEST_F(BezierTest, AGroupIsSampledByDistanceAndSkipsEmptySegments) {
    Lua(R"(
        group = BezierGroup()
        group:AddBezier(Bezier(Vector3(0, 0, 0), Vector3(1, 0, 0)))
        group:AddBezier(Bezier(Vector3(1, 0, 0), Vector3(1, 0, 0)))
        group:AddBezier(Bezier(Vector3(1, 0, 0), Vector3(1, 3, 0)))
        group:CalLenth()
        assert(#group.beziers == 2 and group.length == 4)
        assert(group:GetPointAtTime(0.5) == Vector3(1, 1, 0))
        assert(group:GetPointAtTime(7) == Vector3(1, 3, 0) and group:GetDir(1) == Vector3.zero)
    )");
    EXPECT_THAT(LuaError("BezierGroup():GetDir(0)"), HasSubstr("no segments"));
    // `group` is a Lua global so that this later chunk can reach it.
    EXPECT_THAT(LuaError("group:AddBezier(3)"),
                HasSubstr("BezierGroup.AddBezier: argument 1: expected Bezier, got number"));
}

}  // namespace
}  // namespace tarvo
