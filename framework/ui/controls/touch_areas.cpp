#include "framework/ui/controls/touch_areas.h"

#include <algorithm>

#include "engine/reflect/class.h"
#include "engine/scene/app.h"
#include "framework/ui/controls/cross_product.h"

namespace tarvo {

void VantuCHittest::Describe(Class<VantuCHittest>& c) {
    c.Base<TEmptyGraphic>()
        .Field("a", &VantuCHittest::a)
        .Field("b", &VantuCHittest::b)
        .Field("c", &VantuCHittest::c)
        .Field("d", &VantuCHittest::d)
        .Field("isDrawGizmos", &VantuCHittest::isDrawGizmos);
}

bool VantuCHittest::Raycast(Vector2 screenPoint, const Camera* camera) const {
    const Vector2 p = ScreenPointToLocal(GetTransform(), screenPoint, camera).value_or(Vector2(0));
    const auto sideOf = [p](Vector2 from, Vector2 to) { return Cross(to - from, p - from); };
    const std::array sides{sideOf(d, a), sideOf(a, b), sideOf(b, c), sideOf(c, d)};
    return std::ranges::all_of(sides, [](float side) { return side > 0; }) ||
           std::ranges::all_of(sides, [](float side) { return side < 0; });
}

void Describe(Enum<SwipeAxis>& e) { e.Values({"Horizontal", "Vertical"}); }

void TSwipGraphic::Describe(Class<TSwipGraphic>& c) {
    using Self = TSwipGraphic;
    c.Base<TEmptyGraphic>()
        .Field("direction", &Self::direction)
        .Field("sensity", &Self::sensity)
        .Callback("swipAction", &Self::swipAction)
        .Method("OnBeginDrag", &Self::OnBeginDrag)
        .Method("OnDrag", &Self::OnDrag)
        .Method("OnEndDrag", &Self::OnEndDrag);
}

void TSwipGraphic::OnEndDrag(PointerEvent& event) {
    if (!(sensity > 0)) sensity = kDefaultSensity;
    const int axis = direction == SwipeAxis::Horizontal ? 0 : 1;
    const float delta = event.position[axis] - lastPos[axis];
    if (!(std::abs(delta) > Screen::Size()[axis] / sensity)) return;
    Vector2 swipe(0);
    swipe[axis] = delta >= 0 ? 1 : -1;
    swipAction(swipe);
}

}  // namespace tarvo
