#include "framework/ui/controls/notch_adjust.h"

#include <algorithm>

#include "engine/reflect/class.h"
#include "engine/scene/app.h"

namespace tarvo {
namespace {

Vector2 Completed(Vector2& offset, float inset) {
    if (offset.y == 0) offset.y = inset;
    return offset;
}

void Move(Transform& rt, Vector2 by) { rt.SetAnchoredPosition(rt.AnchoredPosition() + by); }

void Grow(Transform& rt, Vector2 by) { rt.SetSizeDelta(rt.SizeDelta() + by); }

}  // namespace

void NotchAdjust::Describe(Class<NotchAdjust>& c) {
    c.Base<Component>()
        .Field("isNotch", &isNotch)
        .Field("notchWidth", &notchWidth)
        .Field("notchBg", &notchBg)
        .Static("IsWideScreen", &IsWideScreen)
        .Static("CalcRect", &CalcRect)
        .Static("CalcAdjust", &CalcAdjust)
        .Static("CalcAdjustBottom", &CalcAdjustBottom)
        .Method("Adjust", &NotchAdjust::Adjust);
}

bool NotchAdjust::IsWideScreen() { return Screen::Size().y / Screen::Size().x > 2; }

Vector2 NotchAdjust::CalcRect() {
    // In double, so that the side which fits comes out as exactly the reference's.
    const glm::dvec2 screen = Screen::Size();
    return screen / std::min(screen.x / notchBg.x, screen.y / notchBg.y);
}

float NotchAdjust::CalcAdjust() {
    const float spare = (CalcRect().y - notchBg.y) * 0.5f;
    return isNotch ? std::max(spare, notchWidth) : spare;
}

void NotchAdjust::OnEnable() {
    if (isNotch && !std::exchange(isAdjusted, true)) Adjust();
}

void NotchAdjustPos::Describe(Class<NotchAdjustPos>& c) {
    c.Base<NotchAdjust>().Field("_offset", &NotchAdjustPos::_offset);
}

void NotchAdjustPos::Adjust() { Move(GetTransform(), Completed(_offset, CalcAdjust())); }

void NotchAdjustBottomPos::Describe(Class<NotchAdjustBottomPos>& c) {
    c.Base<NotchAdjust>().Field("_offset", &NotchAdjustBottomPos::_offset);
}

void NotchAdjustBottomPos::Adjust() {
    Move(GetTransform(), -Completed(_offset, CalcAdjustBottom()));
}

void NotchAdjustSizeOffset::Describe(Class<NotchAdjustSizeOffset>& c) {
    c.Base<NotchAdjust>().Field("offset", &NotchAdjustSizeOffset::offset);
}

void NotchAdjustSizeOffset::Adjust() { Grow(GetTransform(), Completed(offset, CalcAdjust())); }

void NotchAdjustBottomSizeOffset::Describe(Class<NotchAdjustBottomSizeOffset>& c) {
    c.Base<NotchAdjust>().Field("offset", &NotchAdjustBottomSizeOffset::offset);
}

void NotchAdjustBottomSizeOffset::Adjust() {
    Grow(GetTransform(), Completed(offset, CalcAdjustBottom()));
}

void NotchAdjustSize::Describe(Class<NotchAdjustSize>& c) {
    c.Base<NotchAdjust>().Field("_size", &NotchAdjustSize::_size);
}

void NotchAdjustSize::Adjust() {
    GetTransform().SetSizeDelta(Approximately(_size, Vector2(0)) ? notchBg : _size);
}

void NoNotchAdjust::Describe(Class<NoNotchAdjust>& c) {
    c.Base<Component>().Field("direct", &NoNotchAdjust::direct);
}

void NoNotchAdjust::OnEnable() {
    if (NotchAdjust::isNotch) GetTransform().SetOffsetMax({0, NotchAdjust::notchWidth * direct});
}

}  // namespace tarvo
