/*
 * Holds two invisible areas that share no state: one decides whether a touch falls inside its four
 * corners, the other compares where a drag began and ended and reports a swipe.
 */
#include "framework/ui/controls/touch_areas.h"

#include <algorithm>

#include "engine/reflect/class.h"
#include "engine/scene/app.h"
#include "framework/ui/controls/cross_product.h"

namespace tarvo {

void VantuCHittest::Describe(Class<VantuCHittest>& c) {
    c.Base<TEmptyGraphic>()
        .Summary(
            "An invisible area that takes touches only inside a convex quadrilateral within its "
            "rectangle; points on an edge miss.")
        .Field("a", &VantuCHittest::a,
               "the first corner, in units from the pivot; a, b, c and d go round the shape in "
               "either direction")
        .Field("b", &VantuCHittest::b, "the second corner, in units from the pivot")
        .Field("c", &VantuCHittest::c, "the third corner, in units from the pivot")
        .Field("d", &VantuCHittest::d, "the fourth corner, in units from the pivot")
        .Field("isDrawGizmos", &VantuCHittest::isDrawGizmos, "for editors; it has no effect");
}

bool VantuCHittest::Raycast(Vector2 screenPoint, const Camera* camera) const {
    const Vector2 p = ScreenPointToLocal(GetTransform(), screenPoint, camera).value_or(Vector2(0));
    // The sign tells on which side of the edge the point lies; on the edge's line the value is 0,
    // which fails both tests below.
    const auto sideOf = [p](Vector2 from, Vector2 to) { return Cross(to - from, p - from); };
    // For the corners (0, 0), (10, 0), (10, 10) and (0, 10), the point (5, 5) gets four values of
    // one sign, while (15, 5) gets the opposite sign at the edge from b to c and misses.
    const std::array sides{sideOf(d, a), sideOf(a, b), sideOf(b, c), sideOf(c, d)};
    // Corners listed the other way round flip all four signs, so either sign will do. In a shape
    // with a dent, points inside can get mixed signs, which is why it has to be convex.
    return std::ranges::all_of(sides, [](float side) { return side > 0; }) ||
           std::ranges::all_of(sides, [](float side) { return side < 0; });
}

void Describe(Enum<SwipeAxis>& e) {
    e.Summary("The axis along which a TSwipGraphic reports swipes.")
        .Values({"Horizontal", "Vertical"});
}

void TSwipGraphic::Describe(Class<TSwipGraphic>& c) {
    using Self = TSwipGraphic;
    c.Base<TEmptyGraphic>()
        .Summary("An invisible area that reports a drag across it along one axis as a swipe.")
        .Field("direction", &Self::direction, "the axis of the swipes")
        .Field("sensity", &Self::sensity,
               "a swipe is longer than the screen's size along the axis divided by this; 0 or "
               "less becomes 10")
        .Callback("swipAction", &Self::swipAction,
                  "runs at the end of a swipe with its direction: (1, 0) or (-1, 0) across, (0, "
                  "1) or (0, -1) up and down")
        .Method("OnBeginDrag", &Self::OnBeginDrag,
                "notes where a drag begins, as the pointer does, given its event")
        .Method("OnDrag", &Self::OnDrag, "does nothing, as a step of a drag does")
        .Method("OnEndDrag", &Self::OnEndDrag,
                "ends a drag as the pointer does, given its event, and reports a swipe if it was "
                "long enough");
}

void TSwipGraphic::OnEndDrag(PointerEvent& event) {
    // The negated test catches NaN as well. The default is stored, so the field reads as that from
    // then on.
    if (!(sensity > 0)) sensity = kDefaultSensity;
    const int axis = direction == SwipeAxis::Horizontal ? 0 : 1;
    // Only the two ends of the drag count, whatever path it took between them.
    const float delta = event.position[axis] - lastPos[axis];
    // On a screen 1920 wide with a `sensity` of 10, a horizontal drag has to be longer than 192;
    // exactly 192 reports nothing.
    if (!(std::abs(delta) > Screen::Size()[axis] / sensity)) return;
    Vector2 swipe(0);
    swipe[axis] = delta >= 0 ? 1 : -1;
    swipAction(swipe);
}

}  // namespace tarvo
