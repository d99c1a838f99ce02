/*
 * Works on one offset, `currentPos`, which drag events, `OnUpdate` and `ScrollToPos` move, with
 * `UpdateCurrentPos` run after a move to lay the content out. `motion_` tells `OnUpdate` whether
 * to ease, glide or rest: a new drag clears it, and `ScrollToPos` or the end of a drag sets it. A
 * new content size or rectangle clears `_isInit`, and the next `OnLateUpdate` then measures again
 * and brings the offset back within the limits.
 */
#include "framework/ui/controls/t_scroller.h"

#include <algorithm>

#include "engine/reflect/class.h"
#include "engine/ui/screen_space.h"

namespace tarvo {
namespace {

constexpr float kElasticShare = 0.2f;
// A drag event moves `speed` this share of the way to the newest reading: at a steady 1000 units a
// second it goes from 0 to 300, then to 510.
constexpr float kSpeedSmoothing = 0.3f;
constexpr float kSpringBackSeconds = 0.4f;
// Units a second, each second.
constexpr float kDeceleration = 4000;

}  // namespace

void TScroller::Describe(Class<TScroller>& c) {
    using S = TScroller;
    c.Base<Component>()
        .Summary(
            "Turns drags into an offset along one axis: it resists and springs back at the ends, "
            "glides after a flick, eases to a position and offers pull to refresh; it draws "
            "nothing itself.")
        .Field("isLock", &S::isLock, "while true, drags neither start nor move the content")
        .Field("isVertical", &S::isVertical, "true scrolls along y, false along x")
        .Field("isClamp", &S::isClamp, "whether a drag stays within the ends, with no overshoot")
        .Field("isBubbleDragEvent", &S::isBubbleDragEvent,
               "whether drags across the axis go to the EDDragReceiver above instead")
        .Field("dragSpeed", &S::dragSpeed, kHidden,
               "how far the content moves for each unit the pointer moves")
        .Field("topLoading", &S::topLoading,
               "the pull-to-refresh indicator, shown while the content is pulled past its start by "
               "a tenth of the viewport or more")
        .Field("currentPos", &S::currentPos, kNotAuthored,
               "the content's offset in units: 0 at its start, negative towards its end, positive "
               "when pulled past the start")
        .Field("maskSize", &S::maskSize, kNotAuthored, "the viewport's length along the axis")
        .Callback("dealDragTopHandler", &S::dealDragTopHandler,
                  "runs when a drag ends with the indicator showing; drags then do nothing until "
                  "FinishDragTop")
        .Callback("beginDragHandler", &S::beginDragHandler,
                  "runs with the pointer's event when the scroller starts a drag of its own")
        .Callback("endDragHandler", &S::endDragHandler,
                  "runs with the pointer's event, or nil, at the end of a drag of its own, unless "
                  "a refresh began")
        .Property("receiver", &S::Receiver,
                  "the EDDragReceiver on its object or above, found once, or nil")
        .Method("SetContentSize", &S::SetContentSize,
                "sets the content's length along the axis, in units")
        .Method("ScrollToPos", &S::ScrollToPos,
                "scrolls to an offset, held within the ends, over a time in seconds (0 at once); "
                "ignored during a refresh")
        .Method("UpdateCurrentPos", &S::UpdateCurrentPos,
                "runs after every change of currentPos; a list lays out its rows here")
        .Method("AcceptDrag", &S::AcceptDrag, "keeps the drag that is beginning for the scroller")
        .Method("FinishDragTop", &S::FinishDragTop,
                "ends a refresh, so that drags work again; it moves nothing")
        .Method("GetFlag", &S::GetFlag, "1 for a vertical scroller, -1 for a horizontal one")
        .Method("GetVectorSize", &S::GetVectorSize, "a vector's part along the axis")
        .Method("SetVectorSize", &S::SetVectorSize,
                "a vector with its part along the axis replaced by the number given")
        .Method("InverseSetVectorSize", &S::InverseSetVectorSize,
                "a vector with its part across the axis replaced by the number given, negated in "
                "a horizontal scroller, whose cross axis runs down")
        .Method("GetRectSize", &S::GetRectSize,
                "the length along the axis of a rectangle, or of a transform's rectangle")
        .Method("GetRectSize", [](S& self, Transform& t) { return self.GetRectSize(t.GetRect()); })
        .Method("InverseGetRectSize", &S::InverseGetRectSize,
                "the length across the axis of a rectangle, or of a transform's rectangle")
        .Method("InverseGetRectSize",
                [](S& self, Transform& t) { return self.InverseGetRectSize(t.GetRect()); })
        .Method("OnInitializePotentialDrag", &S::OnInitializePotentialDrag,
                "notes where a drag may start, as a press does, given the pointer's event")
        .Method("OnBeginDrag", &S::OnBeginDrag,
                "begins a drag, or hands it over, as the pointer does, given its event")
        .Method("OnDrag", &S::OnDrag, "moves the content as the pointer does, given its event")
        .Method("OnEndDrag", &S::EndDrag,
                "ends a drag as the pointer does, given its event; without one there is no "
                "glide");
}

// Measures at once, so that a `ScrollToPos` straight after it meets the new limits. The offset
// itself is corrected, and the content laid out again, at the next `OnLateUpdate`.
void TScroller::SetContentSize(double size) {
    totalSize = size;
    Measure();
    _isInit = false;
}

void TScroller::Measure() {
    maskSize = GetRectSize(GetTransform().GetRect());
    // Negative for content shorter than the viewport: 200 in 500 gives -300.
    addMaskSize = totalSize - maskSize;
    tweenSize = maskSize * kElasticShare;
}

// Content of 800 in a viewport of 500 rests between -300 and 0. For content of 200 the lower bound
// would come to 300, above the upper one; the `min` makes it 0, so short content rests at its
// start.
double TScroller::Resting(double pos) const { return Clamp(pos, std::min(0.0, -addMaskSize), 0.0); }

void TScroller::ScrollToPos(double pos, float time) {
    if (isTopLoading) return;
    toPos = Resting(pos);
    tweenStartTime = Time::Now();
    tweenTotalTime = time;
    motion_ = time > 0 ? Motion::Easing : Motion::None;
    if (motion_ == Motion::Easing) return;
    currentPos = toPos;
    UpdateCurrentPos();
}

EDDragReceiver* TScroller::Receiver() {
    if (!receiver) receiver = GetSceneObject().GetComponentInParent<EDDragReceiver>();
    return receiver.Get();
}

// A point that cannot be converted counts as the last drag point, so that in `OnDrag` it gives no
// movement.
Vector2 TScroller::ScreenToLocal(const PointerEvent& event) const {
    return ScreenPointToLocal(GetTransform(), event.position, event.pressCamera.Get())
        .value_or(dragStartPos);
}

void TScroller::OnBeginDrag(PointerEvent& event) {
    // The horizontal part of the unit vector from the press to the pointer. A drag of (3, 4) gives
    // 0.6: with bubbling on, a vertical scroller hands it over and a horizontal one keeps it. The
    // bound of 0.5 lies 30 degrees off the vertical.
    const float sideways = std::abs(Normalized(ScreenToLocal(event) - startPos).x);
    isAcceptDrag = isBubbleDragEvent && (isVertical ? sideways < 0.5f : sideways > 0.5f);
    // Comes before the lock test, so that a locked scroller still passes drags on.
    if (IsHandedOver() && Receiver()) return Receiver()->OnBeginDrag(event);
    if (isLock) return;
    motion_ = Motion::None;
    isStartDrag = true;
    dragStartPos = ScreenToLocal(event);
    beginDragHandler(event);
}

// Only movement that goes further out is resisted, and wholly so at the end of the elastic length.
double TScroller::Resistance(float movement) const {
    // With an elastic length of 100, content pulled 50 past its start has a slack of 0.5 and
    // follows a quarter of any further pull, while movement back counts in full.
    const double overshoot = movement > 0 ? currentPos : -currentPos - addMaskSize;
    if (!(overshoot > 0)) return 1;
    const double slack = overshoot < tweenSize ? 1 - overshoot / tweenSize : 0;
    return slack * slack;
}

void TScroller::OnDrag(PointerEvent& event) {
    if (IsHandedOver()) {
        if (Receiver()) Receiver()->OnDrag(event);
        return;
    }
    if (!isStartDrag || isLock || isTopLoading) return;

    const Vector2 pointer = ScreenToLocal(event);
    // As `currentPos` counts it: positive towards the start.
    const float movement =
        -GetFlag() * GetVectorSize(pointer - std::exchange(dragStartPos, pointer));
    if (!std::isfinite(movement)) return;
    // A frame time of 0 gives infinity or NaN here; such a reading leaves `speed` as it was.
    const float speedNow = std::abs(movement / Time::DeltaTime());
    if (std::isfinite(speedNow)) speed += (speedNow - speed) * kSpeedSmoothing;
    // An event without movement along the axis gives 0, and a glide that follows it stays in
    // place.
    dir = glm::sign(movement);

    if (topLoading) topLoading->SetActive(currentPos >= tweenSize * 0.5f);
    currentPos += Resistance(movement) * dragSpeed * movement;
    if (isClamp) currentPos = Clamp(currentPos, -addMaskSize, 0.0);
    UpdateCurrentPos();
}

void TScroller::EndDrag(PointerEvent* event) {
    if (IsHandedOver()) {
        if (event && Receiver()) Receiver()->OnEndDrag(*event);
        return;
    }
    if (!isStartDrag || isLock) return;

    if (topLoading && topLoading->IsActive()) {
        topLoading->SetActive(false);
        // Set before the handler runs, so that a handler which calls `FinishDragTop` at once
        // really ends the refresh and the content springs back below. Without a handler no refresh
        // begins.
        if (dealDragTopHandler) isTopLoading = true;
        dealDragTopHandler();
    }
    if (isTopLoading) return;

    if (currentPos > 0) {
        ScrollToPos(0, kSpringBackSeconds);
    } else if (addMaskSize < -currentPos) {
        // Short content comes here even at offset 0: with `addMaskSize` at -300 the target is 300,
        // which `ScrollToPos` brings back to 0.
        ScrollToPos(-addMaskSize, kSpringBackSeconds);
    } else if (event) {
        motion_ = Motion::Gliding;
    }
    // Runs after the motion is chosen, so a `ScrollToPos` in the handler replaces it.
    endDragHandler(event);
}

void TScroller::OnUpdate() {
    if (motion_ == Motion::None) return;
    motion_ == Motion::Easing ? Ease() : Glide();
    UpdateCurrentPos();
}

// Each frame closes as much of the remaining distance as has passed of the time.
void TScroller::Ease() {
    // Over 0.4 seconds in frames of 0.1, a distance of 100 shrinks to 75, 37.5 and about 9.4, and
    // the last step sets `toPos` exactly. The divisor is above 0, since `ScrollToPos` eases only
    // then.
    const double passed = (Time::Now() - tweenStartTime) / tweenTotalTime;
    if (passed >= 1) motion_ = Motion::None;
    currentPos = passed >= 1 ? toPos : currentPos + (toPos - currentPos) * passed;
}

void TScroller::Glide() {
    speed = std::max(speed - kDeceleration * Time::DeltaTime(), 0.0f);
    const double free = currentPos + speed * Time::DeltaTime() * dir;
    currentPos = Resting(free);
    // An offset that `Resting` has changed means that an end was reached: a glide stops there
    // without overshoot.
    if (speed == 0 || currentPos != free) motion_ = Motion::None;
}

// When the viewport changes, its far edge stays over the same content.
void TScroller::OnLateUpdate() {
    if (std::exchange(_isInit, true)) return;
    Measure();
    // At -300 in a viewport of 500 the far edge is over 800; growth to 600 moves the offset to
    // -200, and 200 + 600 is 800 again. The first measurement has no earlier length to compare
    // with, so its growth is 0.
    const float growth = prevMaskSize < 0 ? 0 : maskSize - prevMaskSize;
    prevMaskSize = maskSize;
    if (currentPos != 0) currentPos = Resting(currentPos + growth);
    UpdateCurrentPos();
}

}  // namespace tarvo
