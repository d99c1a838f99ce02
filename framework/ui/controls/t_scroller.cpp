#include "framework/ui/controls/t_scroller.h"

#include <algorithm>

#include "engine/reflect/class.h"
#include "engine/ui/screen_space.h"

namespace tarvo {
namespace {

constexpr float kElasticShare = 0.2f;
constexpr float kSpeedSmoothing = 0.3f;
constexpr float kSpringBackSeconds = 0.4f;
// Units a second, each second.
constexpr float kDeceleration = 4000;

}  // namespace

void TScroller::Describe(Class<TScroller>& c) {
    using S = TScroller;
    c.Base<Component>()
        .Field("isLock", &S::isLock)
        .Field("isVertical", &S::isVertical)
        .Field("isClamp", &S::isClamp)
        .Field("isBubbleDragEvent", &S::isBubbleDragEvent)
        .Field("dragSpeed", &S::dragSpeed, kHidden)
        .Field("topLoading", &S::topLoading)
        .Field("currentPos", &S::currentPos, kNotAuthored)
        .Field("maskSize", &S::maskSize, kNotAuthored)
        .Callback("dealDragTopHandler", &S::dealDragTopHandler)
        .Callback("beginDragHandler", &S::beginDragHandler)
        .Callback("endDragHandler", &S::endDragHandler)
        .Property("receiver", &S::Receiver)
        .Method("SetContentSize", &S::SetContentSize)
        .Method("ScrollToPos", &S::ScrollToPos)
        .Method("UpdateCurrentPos", &S::UpdateCurrentPos)
        .Method("AcceptDrag", &S::AcceptDrag)
        .Method("FinishDragTop", &S::FinishDragTop)
        .Method("GetFlag", &S::GetFlag)
        .Method("GetVectorSize", &S::GetVectorSize)
        .Method("SetVectorSize", &S::SetVectorSize)
        .Method("InverseSetVectorSize", &S::InverseSetVectorSize)
        .Method("GetRectSize", &S::GetRectSize)
        .Method("GetRectSize", [](S& self, Transform& t) { return self.GetRectSize(t.GetRect()); })
        .Method("InverseGetRectSize", &S::InverseGetRectSize)
        .Method("InverseGetRectSize",
                [](S& self, Transform& t) { return self.InverseGetRectSize(t.GetRect()); })
        .Method("OnInitializePotentialDrag", &S::OnInitializePotentialDrag)
        .Method("OnBeginDrag", &S::OnBeginDrag)
        .Method("OnDrag", &S::OnDrag)
        .Method("OnEndDrag", &S::EndDrag);
}

void TScroller::SetContentSize(double size) {
    totalSize = size;
    Measure();
    _isInit = false;
}

void TScroller::Measure() {
    maskSize = GetRectSize(GetTransform().GetRect());
    addMaskSize = totalSize - maskSize;
    tweenSize = maskSize * kElasticShare;
}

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

Vector2 TScroller::ScreenToLocal(const PointerEvent& event) const {
    return ScreenPointToLocal(GetTransform(), event.position, event.pressCamera.Get())
        .value_or(dragStartPos);
}

void TScroller::OnBeginDrag(PointerEvent& event) {
    const float sideways = std::abs(Normalized(ScreenToLocal(event) - startPos).x);
    isAcceptDrag = isBubbleDragEvent && (isVertical ? sideways < 0.5f : sideways > 0.5f);
    if (IsHandedOver() && Receiver()) return Receiver()->OnBeginDrag(event);
    if (isLock) return;
    motion_ = Motion::None;
    isStartDrag = true;
    dragStartPos = ScreenToLocal(event);
    beginDragHandler(event);
}

// Only movement that goes further out is resisted, and wholly so at the end of the elastic length.
double TScroller::Resistance(float movement) const {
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
    const float speedNow = std::abs(movement / Time::DeltaTime());
    if (std::isfinite(speedNow)) speed += (speedNow - speed) * kSpeedSmoothing;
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
        if (dealDragTopHandler) isTopLoading = true;
        dealDragTopHandler();
    }
    if (isTopLoading) return;

    if (currentPos > 0) {
        ScrollToPos(0, kSpringBackSeconds);
    } else if (addMaskSize < -currentPos) {
        ScrollToPos(-addMaskSize, kSpringBackSeconds);
    } else if (event) {
        motion_ = Motion::Gliding;
    }
    endDragHandler(event);
}

void TScroller::OnUpdate() {
    if (motion_ == Motion::None) return;
    motion_ == Motion::Easing ? Ease() : Glide();
    UpdateCurrentPos();
}

// Each frame closes as much of the remaining distance as has passed of the time.
void TScroller::Ease() {
    const double passed = (Time::Now() - tweenStartTime) / tweenTotalTime;
    if (passed >= 1) motion_ = Motion::None;
    currentPos = passed >= 1 ? toPos : currentPos + (toPos - currentPos) * passed;
}

void TScroller::Glide() {
    speed = std::max(speed - kDeceleration * Time::DeltaTime(), 0.0f);
    const double free = currentPos + speed * Time::DeltaTime() * dir;
    currentPos = Resting(free);
    if (speed == 0 || currentPos != free) motion_ = Motion::None;
}

// When the viewport changes, its far edge stays over the same content.
void TScroller::OnLateUpdate() {
    if (std::exchange(_isInit, true)) return;
    Measure();
    const float growth = prevMaskSize < 0 ? 0 : maskSize - prevMaskSize;
    prevMaskSize = maskSize;
    if (currentPos != 0) currentPos = Resting(currentPos + growth);
    UpdateCurrentPos();
}

}  // namespace tarvo
