/*
 * Tests a map that is dragged, flicked, pinched and sent to places by script, and a curved road
 * drawn as a mesh. The map tests post pointer events or call the map, run frames, and then read
 * its position, scale, input status and the script log. The position is that of the map's centre
 * relative to the screen's, so showing map point p in the middle at scale s needs the position -s
 * * p. The road tests look at the pixels and at the mesh that was built.
 */
#include "framework/scene/map_input_manager.h"
#include "framework/scene/map_road_bezier.h"
#include "tests/support/drawn_mesh.h"
#include "tests/support/gestures.h"

namespace tarvo {
namespace {

// Takes 2D and 3D points alike, and ignores z.
MATCHER_P2(IsAt, x, y, "") { return glm::distance(Vector2(arg), Vector2(x, y)) < 0.05f; }

// A map of 2000 x 2000, which unscaled can move 800 each way. Scripts know it as `map`.
class MapInputTest : public UiTest {
protected:
    // The anchors are in the middle of a 400 x 400 screen, so position 0 centres the map, and its
    // half size of 1000 less the screen's 200 leaves the 800.
    MapInputTest() {
        Transform& transform = map.GetTransform();
        transform.SetAnchorMin(Vector2(0.5f));
        transform.SetAnchorMax(Vector2(0.5f));
        transform.SetAnchoredPosition(Vector2(0));
        map.topB.y = map.rightB.x = 1000;
        map.bottomB.y = map.leftB.x = -1000;
        SetGlobal("map", map);
        Lua(R"(log = ""
               for _, name in ipairs{"onHold", "onClickEvent", "onBeginDrag", "onEndDrag"} do
                   map[name] = function(p)
                       log = log .. name .. (p and ("(%.0f,%.0f) "):format(p.x, p.y) or " ")
                   end
               end
               map:SetGotoFinish(function() log = log .. "finish " end))");
        RunFrames();
    }

    Vector2 Position() const { return map.GetTransform().AnchoredPosition(); }
    float Scale() const { return map.GetTransform().LocalScale().x; }

    // Both fingers, 100 above the screen's centre, as far apart as adds `growth` to the scale.
    static void TwoFingers(PointerAction action, float growth = 0) {
        // The scale grows by 1 when the fingers part by half the screen's diagonal, 565.7 / 2 =
        // 282.8, so each finger moves by half of that, 141.4.
        const float half = 50 + growth * glm::length(Vector2(400)) / 4;
        Input::PostPointer(0, action, {200 - half, 300});
        Input::PostPointer(1, action, {200 + half, 300});
        RunFrames();
    }

    MapInputManager& map = AddControl<MapInputManager>({0, 0, 2000, 2000});
};

TEST_F(MapInputTest, AShortPressIsAClickAtItsMapPoint) {
    map.SafeSetMapPos({100, 0});
    map.dragThreshold = 3;
    Press({250, 220});
    Release({253, 220});
    Press({250, 220});
    Release({254, 220});
    // 250 - 200 - 100 = -50 across and 220 - 200 = 20 up. A travel of 3 equals the threshold and
    // still clicks, while 4 does not.
    EXPECT_EQ(Eval("log"), "onHold(-50,20) onClickEvent(-47,20) onHold(-50,20) ");
}

TEST_F(MapInputTest, ADragPansAlongTheFreeAxesAndInsideTheBounds) {
    Press({200, 200});
    MoveTo({220, 200});
    MoveTo({260, 170});
    // The move to 220 begins the drag without panning, so the distance counts from there: 260 -
    // 220 = 40 and 170 - 200 = -30.
    EXPECT_THAT(Position(), IsAt(40, -30));
    map.lockY = true;
    MoveTo({280, 100});
    EXPECT_THAT(Position(), IsAt(60, -30)) << "a locked axis holds where the map is";
    // Withdrawing permission in the middle of a drag stops the panning, but the release still
    // reports the end of the drag.
    map.SetDragable(false);
    MoveTo({200, 200});
    EXPECT_THAT(Position(), IsAt(60, -30));
    Release({280, 100});
    EXPECT_EQ(Eval("log"), "onHold(0,0) onBeginDrag onEndDrag ");

    map.offset = {30, 70};
    // Sideways the limits stay at 800. Vertically offset.y raises the upper one to 800 + 70 = 870,
    // and offset.x lowers the other to -800 - 30 = -830. lockY is still set and does not hold this
    // call back.
    EXPECT_THAT(map.SafeSetMapPos({5000, 5000}), IsAt(800, 870));
    EXPECT_THAT(map.SafeSetMapPos({-5000, -5000}), IsAt(-800, -830));
}

TEST_F(MapInputTest, AFlickCoastsToAStopUnlessAPressCatchesIt) {
    Drag({100, 200}, {300, 200});
    EXPECT_EQ(map.curInputStatus, InputStatus::Tween);
    // Slowing down takes 1682 / 4000 = 0.42 seconds, so a second is enough.
    RunSeconds(1);
    // 150 under the finger, and then from 1682 a second down to none at 4000 a second squared.
    EXPECT_NEAR(Position().x, 150 + 340.5, 1);
    EXPECT_EQ(map.curInputStatus, InputStatus::None);

    Drag({300, 200}, {100, 200});
    const Vector2 caught = Position();
    Press({200, 200});
    RunSeconds(1);
    EXPECT_EQ(Position(), caught);
}

TEST_F(MapInputTest, AtAnEdgeItSlidesAlongAndSpringsBackIntoThePadding) {
    map.padding = {50, 50};
    map.SafeSetMapPos({780, 0});
    // The finger asks for 780 + 150 = 930, but the map stops at 800. On release it springs back by
    // the padding to 750, which takes one second to the frame.
    Drag({100, 200}, {300, 200});
    EXPECT_EQ(map.curInputStatus, InputStatus::Back);
    EXPECT_THAT(Position(), IsAt(800, 0));
    RunSeconds(1 - kStep);
    EXPECT_EQ(map.curInputStatus, InputStatus::Back);
    RunFrames();
    EXPECT_EQ(map.curInputStatus, InputStatus::None);
    EXPECT_THAT(Position(), IsAt(750, 0));

    // The axes are independent: x is at its edge and springs back, while y is free and coasts.
    Drag({100, 100}, {300, 300});
    RunSeconds(2);
    EXPECT_NEAR(Position().x, 750, 0.05);
    EXPECT_NEAR(Position().y, 150 + 340.5, 1);
}

TEST_F(MapInputTest, APinchZoomsAboutItsMiddleAndEasesBackIntoTheRestingRange) {
    map.scaleRange = {1, 4};
    TwoFingers(PointerAction::Down);
    TwoFingers(PointerAction::Move, 1);
    EXPECT_NEAR(Scale(), 2, 1e-3);
    // The fingers' middle is 100 above the centre, and the map point under it must stay there: 100
    // - 2 * 100 = -100. In the same way, scale 4 ends at 100 - 400 = -300.
    EXPECT_THAT(Position(), IsAt(0, -100));
    // This asks for 0.8 and is held at the lower end, 1.
    TwoFingers(PointerAction::Move, -0.2f);
    EXPECT_EQ(Scale(), 1);
    // This asks for 6. A pinch may pass the upper end, 4, but stops at 5 and stays there until the
    // fingers lift.
    TwoFingers(PointerAction::Move, 5);
    RunFrames(10);
    EXPECT_EQ(Scale(), 5);

    TwoFingers(PointerAction::Up, 5);
    EXPECT_NEAR(Scale(), 5 - 3 * kStep, 1e-3);
    RunSeconds(4);
    EXPECT_NEAR(Scale(), 4, 1e-3);
    EXPECT_THAT(Position(), IsAt(0, -300));
    EXPECT_THAT(Eval("log"), ::testing::Not(HasSubstr("onClickEvent")));
}

TEST_F(MapInputTest, HoweverAPinchEndsTheMapListensAgain) {
    // The frame lets the pinch end, and the emptied log makes sure that the click found is the new
    // one.
    const auto expectAClickToArrive = [&] {
        RunFrames();
        Lua("log = ''");
        Click({210, 210});
        EXPECT_THAT(Eval("log"), HasSubstr("onClickEvent"));
    };
    TwoFingers(PointerAction::Down);
    TwoFingers(PointerAction::Cancel);
    expectAClickToArrive();

    TwoFingers(PointerAction::Down);
    // A third finger must neither end the pinch nor leave the map stuck when the fingers lift in a
    // different order.
    Press({50, 50}, 2);
    EXPECT_EQ(map.curInputStatus, InputStatus::Scale);
    Input::PostPointer(2, PointerAction::Up, {50, 50});
    TwoFingers(PointerAction::Up);
    expectAClickToArrive();
}

TEST_F(MapInputTest, TheTwoFingersLeftOfThreeDoNotMakeTheScaleJump) {
    TwoFingers(PointerAction::Down);
    Press({10, 10}, 2);
    // Fingers 1 and 2 remain, 376 apart where 0 and 1 were 100. Measured against the old distance,
    // the scale would jump by 276 / 282.8 = 0.98, so the new pair needs a new starting distance.
    Release({150, 300}, 0);
    MoveTo({11, 10}, 2);
    EXPECT_NEAR(Scale(), 1, 0.01);
}

TEST_F(MapInputTest, ADragWhileTheClockStandsStillLeavesNoSpeed) {
    // No time passes during this drag, so distance over time has no usable value, and none may
    // carry over into coasting or into the next drag.
    Time::SetTimeScale(0);
    Drag({100, 200}, {300, 200});
    Time::SetTimeScale(1);
    RunSeconds(2);
    EXPECT_THAT(Position(), IsAt(150, 0));
    Drag({300, 200}, {100, 200});
    RunSeconds(1);
    // The drag takes the map from 150 back to 0, and then it coasts the usual 340.5.
    EXPECT_NEAR(Position().x, -340.5, 1);
}

TEST_F(MapInputTest, GotoTravelsToWhereMoveToJumps) {
    // The final 0 applies scale 2 at once, so centring (100, -50) takes -2 times that point.
    Lua("map:GotoClick(Vector3(0, 0, 0), 2, 0); map:MoveTo(Vector2(100, -50))");
    EXPECT_THAT(Position(), IsAt(-200, 100));
    Lua("map:Goto(Vector2(0, 0), 0)");
    EXPECT_THAT(Position(), IsAt(0, 0));
    Lua("map:Goto(Vector2(100, -50), 1)");
    RunSeconds(0.5);
    EXPECT_NEAR(Position().x, -103.3, 0.5);
    RunSeconds(0.5);
    EXPECT_THAT(Position(), IsAt(-200, 100));
    EXPECT_EQ(map.curInputStatus, InputStatus::None);
}

TEST_F(MapInputTest, GotoClickZoomsInAndBackAndReportsEachArrival) {
    Lua("map:GotoClick(Vector3(100, 50, 0), 2, 2)");
    RunSeconds(0.25);
    EXPECT_EQ(Scale(), 1.5f);
    // Halfway between scales 1 and 2, the position is also halfway from 0 to (-200, -100).
    EXPECT_THAT(Position(), IsAt(-100, -50));
    RunSeconds(1);
    EXPECT_THAT(Position(), IsAt(-200, -100));
    Lua("map:BackFromClick(1)");
    RunSeconds(0.25);
    EXPECT_EQ(Scale(), 1);
    EXPECT_THAT(Position(), IsAt(-100, -50));
    EXPECT_EQ(Eval("log"), "finish finish ");
}

TEST_F(MapInputTest, AJumpDuringAZoomDecidesWhereItEnds) {
    map.GotoClick({100, 50, 0}, 2, 2);
    RunFrames(4);
    // The jump replaces the zoom in progress, which must not pull the map back towards scale 2.
    // The end is -3 * -10 = 30.
    map.GotoClick({-10, 0, 0}, 3, 0);
    RunSeconds(1);
    EXPECT_EQ(Scale(), 3);
    EXPECT_THAT(Position(), IsAt(30, 0));
}

TEST_F(MapInputTest, ATimedFocusPinsTheMapUntilAPress) {
    Lua("map:FocusTo(Vector2(300, 200), 0.5)");
    RunSeconds(0.25);
    EXPECT_THAT(Position(), IsAt(50, 100));
    RunSeconds(0.5);
    // The map is still pinned after its half second, so this move is undone in the next frame. A
    // press releases the pin, and the same move then holds.
    map.MoveTo({0, 0});
    RunFrames();
    EXPECT_THAT(Position(), IsAt(100, 200));
    Click({200, 200});
    map.MoveTo({0, 0});
    RunFrames();
    EXPECT_THAT(Position(), IsAt(0, 0));
}

TEST_F(MapInputTest, WithoutACanvasItRefusesToMove) {
    auto& lost = SceneObject::CreateUi("Lost").AddComponent<MapInputManager>();
    EXPECT_THROW(lost.MoveTo({1, 1}), Error);
    RunFrames();
}

// A straight road from the middle of the screen, 1000 to the right.
class MapRoadTest : public PixelTest {
protected:
    // The first point stays in the middle. The others are unevenly spaced, so the curve's
    // parameter is not the share of the road's length.
    MapRoadTest() {
        road.p2.x = 100;
        road.p3.x = 200;
        road.p4.x = 1000;
    }

    // Marks the mesh dirty by hand after a field was changed, so that the next frame builds it
    // again.
    MeshBuilder Rebuilt() {
        road.SetVerticesDirty();
        RunFrames();
        return DrawnMeshOf(road);
    }

    MapRoadBezier& road = Add<MapRoadBezier>();
};

TEST_F(MapRoadTest, ItIsARibbonTexturedAlongItsLength) {
    road.SetColor(ToColor(kRed));
    const Picture shot = Shot();
    EXPECT_THAT(shot.At(70, 58), Shows(kRed));
    EXPECT_THAT(shot.At(70, 62), Shows(kBlack));
    EXPECT_THAT(shot.At(48, 50), Shows(kBlack));
    const MeshBuilder mesh = Rebuilt();
    // Ten steps make 11 cross-sections of two vertices, and 10 pieces of 6 indices.
    ASSERT_EQ(mesh.VertexCount(), 22);
    EXPECT_EQ(mesh.indices.size(), 60u);
    EXPECT_THAT(mesh.vertices[20].position, IsAt(1000, -10));
    EXPECT_NEAR(mesh.vertices[21].uv0.x, 1, 1e-4);
    EXPECT_EQ(mesh.vertices[21].uv0.y, 1);

    // The sections lie at 0, 0.3, 0.6, 0.9 and 1, so the last step is cut short at the end. The
    // width falls to 0 there, which puts the last vertex on the centre line.
    road.smoothDelta = 0.3f;
    road.widthCurve = {{0, 1}, {1, 0}};
    const MeshBuilder narrowing = Rebuilt();
    ASSERT_EQ(narrowing.VertexCount(), 10);
    EXPECT_THAT(narrowing.vertices[9].position, IsAt(1000, 0));
}

TEST_F(MapRoadTest, AStepThatCannotAdvanceIsAnErrorAndDrawsNothing) {
    // Zero and negative steps never reach the end, 1e-12 is rounded away when added to a float
    // near 1, and NaN fails every ordered comparison.
    for (const float step : {0.0f, -1.0f, 1e-12f, NAN}) {
        road.smoothDelta = step;
        EXPECT_EQ(Rebuilt().VertexCount(), 0);
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("smoothDelta")));
    }
}

TEST_F(MapRoadTest, ATravellerFollowsTheCurvesParameterInTheWorld) {
    auto& traveller = SceneObject::Create("Cart").AddComponent<MapRoadBezierAnimation>();
    traveller.bezier = road;
    traveller.TweenPlayIntervarl(0.5f);
    // 3/8 * 100 + 3/8 * 200 + 1/8 * 1000 = 237.5, and not the 500 of half the length. The 50 is
    // the middle of the screen.
    EXPECT_THAT(traveller.GetTransform().Position(), IsAt(50 + 237.5, 50));
}

}  // namespace
}  // namespace tarvo
