/*
 * Lays out children in a row, in nested columns and in a grid, and compares their screen
 * rectangles with positions worked out by hand for a parent of 100 by 100. Changes to sizes, text
 * or settings are followed by a frame, in which the groups lay themselves out anew.
 */
#include "engine/ui/layout/grid_layout_group.h"
#include "engine/ui/layout/linear_layout_group.h"
#include "engine/ui/text/text.h"
#include "tests/support/pixels.h"

namespace tarvo {
namespace {

using LayoutGroupTest = PixelTest;

// On the screen.
Rect BoundsOf(const SceneObject& object) {
    // Corners 0 and 2 lie opposite each other, so they are enough for the rectangle.
    const auto corners = object.GetTransform().WorldCorners();
    return Rect::FromCorners(corners[0], corners[2]);
}

TEST_F(LayoutGroupTest, ARowClosesUpAsItsChildrenAreHiddenAndResized) {
    auto& row = Add<HorizontalLayoutGroup>();
    row.spacing = 5;
    row.padding = {10, 0, 0, 20};
    SceneObject& first = Place({0, 0, 30, 10}, &row);
    SceneObject& second = Place({0, 0, 20, 10}, &row);
    LayoutGroup::RebuildNow(row.GetTransform());
    // Across: 10 of padding, 30 for the first child and 5 of spacing give 45. Up: 100 less 20 of
    // top padding and the height of 10 gives 70.
    EXPECT_EQ(BoundsOf(second), (Rect{45, 70, 20, 10}));
    RunFrames();
    first.GetTransform().SetSizeDelta({40, 10});
    RunFrames();
    EXPECT_EQ(BoundsOf(second).x, 55);
    first.SetActive(false);
    RunFrames();
    EXPECT_EQ(BoundsOf(second).x, 10);
}

TEST_F(LayoutGroupTest, NestedGroupsFollowTheTextInsideThem) {
    auto& outer = Add<VerticalLayoutGroup>();
    auto& inner = Add<VerticalLayoutGroup>({}, &outer);
    for (auto* group : {&outer, &inner}) {
        group->childControlWidth = group->childControlHeight = group->childForceExpandWidth = true;
    }
    Text& label = Add<Text>({}, &inner);
    auto& rest = Add<LayoutElement>({}, &outer);
    // The element takes the height that the text leaves: 84 beside one line of 16, which even an
    // empty label has, and 68 beside two.
    rest.flexibleHeight = 1;
    RunFrames(2);
    EXPECT_EQ(BoundsOf(rest.GetSceneObject()), (Rect{0, 0, 100, 84}));
    label.SetText("too long for one line");
    RunFrames();
    EXPECT_EQ(BoundsOf(rest.GetSceneObject()), (Rect{0, 0, 100, 68}));
}

TEST_F(LayoutGroupTest, AGridHasAsManyColumnsAsFitOrAsItIsTold) {
    auto& grid = Add<GridLayoutGroup>();
    grid.cellSize = {30, 20};
    grid.spacing = {5, 10};
    grid.childAlignment = Alignment::LowerCenter;
    for (int i = 0; i < 3; ++i) Place({}, &grid);
    SceneObject& fourth = Place({}, &grid);
    RunFrames();
    // Three columns fit exactly, as 3 * 30 + 2 * 5 = 100, so the fourth child starts the lower
    // row.
    EXPECT_EQ(BoundsOf(fourth), (Rect{0, 0, 30, 20}));
    SetGlobal("grid", grid);
    Lua("grid.constraint = Engine.GridConstraint.FixedColumnCount; grid.constraintCount = 0");
    RunFrames();
    // A count of 0 acts as one column, centred at (100 - 30) / 2 = 35, with the fourth child at
    // the bottom.
    EXPECT_EQ(BoundsOf(fourth), (Rect{35, 0, 30, 20}));
}

}  // namespace
}  // namespace tarvo
