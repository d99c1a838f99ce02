#include "framework/ui/controls/t_button.h"

#include "engine/input/input.h"
#include "engine/reflect/class.h"

namespace tarvo {

void TButton::Describe(Class<TButton>& c) {
    c.Base<Button>()
        .Field("label", &TButton::label)
        .Property("text", &TButton::GetText, &TButton::SetText, kNotAuthored)
        .Property("interactable", &TButton::IsInteractable, &TButton::SetInteractable)
        .Property("warning", &TButton::HasWarning, &TButton::SetWarning, kNotAuthored);
}

std::string TButton::GetText() const { return label ? label->GetText() : ""; }

void TButton::SetText(std::string_view text) {
    if (label) label->SetText(text);
}

void TButton::SetInteractable(bool interactable) {
    if (interactable == IsInteractable()) return;
    Button::SetInteractable(interactable);
    interactableChanged(interactable);
}

void TButton::SetWarning(bool warning) {
    if (std::exchange(warning_, warning) != warning) warningChanged(warning);
}

void TButton::OnDestroy() {
    Button::OnDestroy();
    onClick.Clear();
}

void THoverButton::Describe(Class<THoverButton>& c) {
    using Self = THoverButton;
    c.Base<TButton>()
        .Callback("pressureChange", &Self::pressureChange)
        .Callback("restoreEvent", &Self::restoreEvent)
        .Method("OnPointerClick", &Self::OnPointerClick)
        .Method("OnBeginDrag", &Self::OnBeginDrag)
        .Method("OnDrag", &Self::OnDrag)
        .Method("OnEndDrag", &Self::OnEndDrag);
}

void THoverButton::OnPointerDown(PointerEvent& event) {
    isPressed = true;
    TButton::OnPointerDown(event);
}

void THoverButton::OnPointerUp(PointerEvent& event) {
    Restore();
    TButton::OnPointerUp(event);
}

void THoverButton::OnPointerExit(PointerEvent& event) {
    Restore();
    TButton::OnPointerExit(event);
}

void THoverButton::OnPointerClick(PointerEvent& event) {
    if (!isDraging) TButton::OnPointerClick(event);
}

void THoverButton::OnDrag(PointerEvent&) {
    Transform& rect = GetTransform();
    if (!canvas || !rect.Parent()) return;
    const std::optional<Vector2> point =
        ScreenPointToLocal(*rect.Parent(), Input::PointerPosition(), canvas->GetCamera());
    if (!point) return;
    const Vector2 reach = (canvas->GetTransform().SizeDelta() - rect.SizeDelta()) * 0.5f;
    rect.SetAnchoredPosition(
        {Clamp(point->x, -reach.x, reach.x), Clamp(point->y, -reach.y, reach.y)});
}

void THoverButton::OnCreate() {
    TButton::OnCreate();
    canvas = GetSceneObject().GetComponentInParent<Canvas>(true);
}

void THoverButton::OnEnable() {
    Restore();
    TButton::OnEnable();
}

void THoverButton::OnDisable() {
    // The end of a drag that is cut short here never comes, and no click would get through.
    isDraging = false;
    TButton::OnDisable();
}

void THoverButton::OnParentChanged() {
    TButton::OnParentChanged();
    canvas = GetSceneObject().GetComponentInParent<Canvas>(true);
}

void THoverButton::OnUpdate() {
    if (!isPressed || !Input::TouchPressureSupported()) return;
    for (const Touch& touch : Input::Touches()) {
        if (IsDestroyed() || !canvas) return;
        if (!RectContainsScreenPoint(GetTransform(), touch.position, canvas->GetCamera())) continue;
        pressureChange(InverseLerp(0, 0.8f * touch.maximumPossiblePressure, touch.pressure));
    }
}

void THoverButton::Restore() {
    isPressed = false;
    Guarded(restoreEvent);
}

}  // namespace tarvo
