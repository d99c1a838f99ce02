/*
 * Works out how far the UI must keep clear of the top and bottom of the screen and applies that to
 * single elements. CalcRect converts the screen to reference units, CalcAdjust derives the top
 * inset from it, and the Adjust overrides pass an inset through Completed to Move or Grow, or set
 * a size outright. NotchAdjust::OnEnable guards the one automatic run, while NoNotchAdjust stands
 * apart and assigns its edge at every enable. The static isNotch and notchWidth are shared by all
 * of them, so isNotch has to be set before the elements are enabled.
 */
#include "framework/ui/controls/notch_adjust.h"

#include <algorithm>

#include "engine/reflect/class.h"
#include "engine/scene/app.h"

namespace tarvo {
namespace {

// Writes the inset into the caller's field, so a later Adjust reuses that value even if the inset
// has changed since. With an inset of 60, (10, 0) becomes (10, 60), while (10, 5) stays as it is.
Vector2 Completed(Vector2& offset, float inset) {
    if (offset.y == 0) offset.y = inset;
    return offset;
}

// Adds to the present position, as Grow does to the size, so a repeated Adjust moves the element
// again.
void Move(Transform& rt, Vector2 by) { rt.SetAnchoredPosition(rt.AnchoredPosition() + by); }

void Grow(Transform& rt, Vector2 by) { rt.SetSizeDelta(rt.SizeDelta() + by); }

}  // namespace

void NotchAdjust::Describe(Class<NotchAdjust>& c) {
    c.Base<Component>()
        .Summary(
            "The screen's notch and the insets that keep clear of it, in reference units; its "
            "kinds move or resize their element once in its life, at its first enable on a "
            "notched screen.")
        .Field("isNotch", &isNotch,
               "whether the screen counts as notched; start-up sets it on a screen more than "
               "twice as high as wide")
        .Field("notchWidth", &notchWidth, "the top inset a notched screen gets at least, in units")
        .Field("notchBg", &notchBg, "the reference size of the UI, (750, 1500) units")
        .Static("IsWideScreen", &IsWideScreen,
                "whether the screen is more than twice as high as it is wide")
        .Static("CalcRect", &CalcRect,
                "the screen's size in reference units: one side is the reference's, the other "
                "as long or longer")
        .Static("CalcAdjust", &CalcAdjust,
                "the top inset in units: half of the height beyond the reference's, and at least "
                "notchWidth on a notched screen")
        .Static("CalcAdjustBottom", &CalcAdjustBottom,
                "the bottom inset in units, half of notchWidth")
        .Method("Adjust", &NotchAdjust::Adjust,
                "makes the kind's adjustment again; it runs by itself once, at the first enable "
                "on a notched screen");
}

// The limit itself does not count: 750 by 1500 gives exactly 2 and is not wide, while 1125 by 2436
// gives about 2.17 and is.
bool NotchAdjust::IsWideScreen() { return Screen::Size().y / Screen::Size().x > 2; }

Vector2 NotchAdjust::CalcRect() {
    // In double, so that the side which fits comes out as exactly the reference's.
    const glm::dvec2 screen = Screen::Size();
    // Dividing by the smaller scale leaves neither side below the reference. A screen of 1125 by
    // 2436 has scales 1.5 and 1.624 and becomes 750 by 1624; one of 1536 by 2048 becomes 1125 by
    // 1500.
    return screen / std::min(screen.x / notchBg.x, screen.y / notchBg.y);
}

float NotchAdjust::CalcAdjust() {
    // A height of 1624 units leaves (1624 - 1500) / 2 = 62, which exceeds a notchWidth of 60 and
    // is used. At 1528 units the spare is 14, so a notched screen gets 60.
    const float spare = (CalcRect().y - notchBg.y) * 0.5f;
    return isNotch ? std::max(spare, notchWidth) : spare;
}

void NotchAdjust::OnEnable() {
    // The flag is set only if isNotch already holds, so an enable before that does not use up the
    // single adjustment. Calling Adjust directly leaves the flag alone.
    if (isNotch && !std::exchange(isAdjusted, true)) Adjust();
}

void NotchAdjustPos::Describe(Class<NotchAdjustPos>& c) {
    c.Base<NotchAdjust>()
        .Summary("On a notched screen, moves its element by an offset, once.")
        .Field("_offset", &NotchAdjustPos::_offset,
               "how far it moves, in units; a y of 0 becomes the top inset");
}

void NotchAdjustPos::Adjust() { Move(GetTransform(), Completed(_offset, CalcAdjust())); }

void NotchAdjustBottomPos::Describe(Class<NotchAdjustBottomPos>& c) {
    c.Base<NotchAdjust>()
        .Summary("On a notched screen, moves its element down by an offset, once.")
        .Field("_offset", &NotchAdjustBottomPos::_offset,
               "how far down (and left) it moves, in units; a y of 0 becomes the bottom "
               "inset");
}

void NotchAdjustBottomPos::Adjust() {
    // The sign is turned after the inset is filled in, so the stored offset stays positive: (0, 0)
    // becomes (0, 30) in the field and moves the element by (0, -30).
    Move(GetTransform(), -Completed(_offset, CalcAdjustBottom()));
}

void NotchAdjustSizeOffset::Describe(Class<NotchAdjustSizeOffset>& c) {
    c.Base<NotchAdjust>()
        .Summary("On a notched screen, makes its element larger by an offset, once.")
        .Field("offset", &NotchAdjustSizeOffset::offset,
               "how much larger, in units; a y of 0 becomes the top inset");
}

void NotchAdjustSizeOffset::Adjust() { Grow(GetTransform(), Completed(offset, CalcAdjust())); }

void NotchAdjustBottomSizeOffset::Describe(Class<NotchAdjustBottomSizeOffset>& c) {
    c.Base<NotchAdjust>()
        .Summary("On a notched screen, makes its element larger by an offset, once.")
        .Field("offset", &NotchAdjustBottomSizeOffset::offset,
               "how much larger, in units; a y of 0 becomes the bottom inset");
}

void NotchAdjustBottomSizeOffset::Adjust() {
    Grow(GetTransform(), Completed(offset, CalcAdjustBottom()));
}

void NotchAdjustSize::Describe(Class<NotchAdjustSize>& c) {
    c.Base<NotchAdjust>()
        .Summary("On a notched screen, gives its element a size, once.")
        .Field("_size", &NotchAdjustSize::_size,
               "the size delta it gets, in units; (0, 0) stands for the reference size");
}

void NotchAdjustSize::Adjust() {
    // Assigns the size instead of adding to it, so repeating the adjustment does not make the
    // element grow further.
    GetTransform().SetSizeDelta(Approximately(_size, Vector2(0)) ? notchBg : _size);
}

void NoNotchAdjust::Describe(Class<NoNotchAdjust>& c) {
    c.Base<Component>()
        .Summary(
            "On a notched screen, reaches its element's top edge back up over the notch at every "
            "enable, for a background inside an inset.")
        .Field("direct", &NoNotchAdjust::direct,
               "how many notch widths the top edge reaches above its anchors; the right edge "
               "goes to its anchors");
}

void NoNotchAdjust::OnEnable() {
    // The offset is absolute, so repeated enables do not add up. With a notchWidth of 60, a direct
    // of 2 puts the top edge 120 units above its anchors, and 0 puts it right at them.
    if (NotchAdjust::isNotch) GetTransform().SetOffsetMax({0, NotchAdjust::notchWidth * direct});
}

}  // namespace tarvo
