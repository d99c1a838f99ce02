#include "framework/scene/pointer_handler.h"

#include "engine/input/input.h"
#include "engine/reflect/class.h"

namespace tarvo {

void OnLongClickEvent::Describe(Class<OnLongClickEvent>& c) {
    c.Base<ScriptEvent>().In("PointerHandler");
}

void PointerHandler::Describe(Class<PointerHandler>& c) {
    using Self = PointerHandler;
    const auto longClick = [](Self& self) {
        return std::make_shared<OnLongClickEvent>(*ScriptEvent::Of(self, self.m_OnLongClick));
    };
    c.Base<Component>()
        .Property("onLongClick", longClick)
        .Event("onLongClickCancel", &Self::m_OnLongClickCancel)
        .Field("longClickButton", &Self::longClickButton)
        .Field("intervalTime", &Self::intervalTime)
        .Field("isMouseStay", &Self::isMouseStay, kNotAuthored)
        .Field("useGlobalMouseUp", &Self::useGlobalMouseUp)
        .Callback("onPointerClick", &Self::onPointerClick)
        .Callback("onPointerDown", &Self::onPointerDown)
        .Callback("onPointerUp", &Self::onPointerUp)
        .Callback("onPointerEnter", &Self::onPointerEnter)
        .Callback("onPointerExit", &Self::onPointerExit)
        .Method("CancelLongClick", &Self::CancelLongClick)
        .Method("OnPointerClick", &Self::OnPointerClick);
    WiredEvent<int>::Describe<&Self::m_OnLongClick>(c, "m_OnLongClick");
    WiredEvent<>::Describe<&Self::m_OnLongClickCancel>(c, "m_OnLongClickCancel");
}

void PointerHandler::OnPointerDown(PointerEvent& event) {
    if (onPointerDown) onPointerDown(WorldPointOf(event));
    if (!IsButtonUsable()) return;
    startTime = Time::Now();
    isClickDown = true;
    onClickCount = 0;
}

void PointerHandler::OnPointerUp(PointerEvent&) {
    isMouseStay = false;
    if (useGlobalMouseUp) return;
    onPointerUp(GetSceneObject());
    if (isClickDown && IsButtonUsable()) FinishLongClick();
}

void PointerHandler::OnPointerExit(PointerEvent&) {
    isMouseStay = false;
    if (useGlobalMouseUp) return;
    onPointerExit(GetSceneObject());
    if (!IsButtonUsable()) return;
    if (onClickCount > 0) m_OnLongClickCancel();
    ForgetLongClick();
}

void PointerHandler::OnPointerEnter(PointerEvent&) {
    isMouseStay = true;
    onPointerEnter(GetSceneObject());
}

void PointerHandler::OnUpdate() {
    if (useGlobalMouseUp && Input::PointerUp()) {
        onPointerUp(GetSceneObject());
        if (isClickDown) FinishLongClick();
    }
    if (isClickDown && Time::Now() - startTime > intervalTime) {
        startTime = Time::Now();
        m_OnLongClick(++onClickCount);
    }
}

void PointerHandler::OnDisable() {
    ForgetLongClick();
    isMouseStay = false;
}

bool PointerHandler::IsButtonUsable() const {
    return longClickButton && longClickButton->IsActiveAndEnabled() &&
           longClickButton->IsInteractable();
}

Vector3 PointerHandler::WorldPointOf(const PointerEvent& event) {
    if (!camera) camera = GetSceneObject().GetComponentInParent<Camera>();
    // A canvas need not lie under its camera; an overlay has none, and its world is the screen.
    const Camera* const through = camera ? camera.Get() : event.pressCamera.Get();
    const Vector3 point(event.position, 0);
    return through ? through->ScreenToWorldPoint(point) : point;
}

void PointerHandler::FinishLongClick() {
    if (onClickCount == 0) m_OnLongClick(0);
    m_OnLongClickCancel();
    ForgetLongClick();
}

void PointerHandler::ForgetLongClick() {
    onClickCount = 0;
    isClickDown = false;
}

}  // namespace tarvo
