/*
 * Turns changes of a button's state into events, and pointer input into dragging and pressure
 * reports. The setters compare before they notify, so setting the same value again is silent. In
 * the draggable button the pointer handlers keep two flags: a press sets isPressed, which OnUpdate
 * polls to report pressure, and a drag sets isDraging, which holds back the click. Both OnDrag and
 * OnUpdate need the cached canvas for its camera, and do nothing without one.
 */
#include "framework/ui/controls/t_button.h"

#include "engine/input/input.h"
#include "engine/reflect/class.h"

namespace tarvo {

void TButton::Describe(Class<TButton>& c) {
    c.Base<Button>()
        .Summary(
            "The kit's button: it has a caption and a warning mark, and tells the feedback "
            "components beside it when these change; its click listeners go with it.")
        .Field("label", &TButton::label, "the caption, or nil")
        .Property("text", &TButton::GetText, &TButton::SetText, kNotAuthored,
                  "the caption's text; \"\" without a caption, where setting it does nothing")
        .Property("interactable", &TButton::IsInteractable, &TButton::SetInteractable,
                  "whether it reacts; a change shows the feedback components' disabled or normal "
                  "look")
        .Property("warning", &TButton::HasWarning, &TButton::SetWarning, kNotAuthored,
                  "a warning mark that the text switches beside it show with their warning look");
}

std::string TButton::GetText() const { return label ? label->GetText() : ""; }

void TButton::SetText(std::string_view text) {
    if (label) label->SetText(text);
}

void TButton::SetInteractable(bool interactable) {
    // Listeners run only on a change, and after the base has taken the new value.
    if (interactable == IsInteractable()) return;
    Button::SetInteractable(interactable);
    interactableChanged(interactable);
}

void TButton::SetWarning(bool warning) {
    // The exchange stores the new value first, so a listener that asks HasWarning already gets it;
    // setting true twice notifies once.
    if (std::exchange(warning_, warning) != warning) warningChanged(warning);
}

void TButton::OnDestroy() {
    Button::OnDestroy();
    onClick.Clear();
}

void THoverButton::Describe(Class<THoverButton>& c) {
    using Self = THoverButton;
    c.Base<TButton>()
        .Summary(
            "A TButton that the player can drag around, within an area of its canvas's size "
            "centred on its parent, and that reports the touch pressure while it is held; a drag "
            "is no click.")
        .Callback("pressureChange", &Self::pressureChange,
                  "runs every frame while it is pressed on a device that measures pressure, for "
                  "each finger on it, with the pressure 0..1, which reaches 1 at 80 % of the most")
        .Callback("restoreEvent", &Self::restoreEvent,
                  "runs when it is enabled, released or left by the pointer")
        .Method("OnPointerClick", &Self::OnPointerClick,
                "clicks it as the pointer does, given its event, unless it is being dragged")
        .Method("OnBeginDrag", &Self::OnBeginDrag,
                "begins a drag as the pointer does, given its event")
        .Method("OnDrag", &Self::OnDrag,
                "moves it to the pointer, within its area, given the pointer's event")
        .Method("OnEndDrag", &Self::OnEndDrag, "ends a drag as the pointer does, given its event");
}

void THoverButton::OnPointerDown(PointerEvent& event) {
    isPressed = true;
    TButton::OnPointerDown(event);
}

void THoverButton::OnPointerUp(PointerEvent& event) {
    Restore();
    TButton::OnPointerUp(event);
}

// Leaving ends the press even while the finger is still down. Coming back does not resume the
// pressure reports, since only OnPointerDown sets isPressed.
void THoverButton::OnPointerExit(PointerEvent& event) {
    Restore();
    TButton::OnPointerExit(event);
}

void THoverButton::OnPointerClick(PointerEvent& event) {
    // OnEndDrag clears isDraging, so a drag's click is held back only if it arrives before that.
    if (!isDraging) TButton::OnPointerClick(event);
}

void THoverButton::OnDrag(PointerEvent&) {
    Transform& rect = GetTransform();
    if (!canvas || !rect.Parent()) return;
    const std::optional<Vector2> point =
        ScreenPointToLocal(*rect.Parent(), Input::PointerPosition(), canvas->GetCamera());
    if (!point) return;
    // Half the difference in size is how far the button may go from the centre: a canvas 1920 wide
    // and a button 120 wide let x run from -900 to 900.
    const Vector2 reach = (canvas->GetTransform().SizeDelta() - rect.SizeDelta()) * 0.5f;
    rect.SetAnchoredPosition(
        {Clamp(point->x, -reach.x, reach.x), Clamp(point->y, -reach.y, reach.y)});
}

void THoverButton::OnCreate() {
    TButton::OnCreate();
    canvas = GetSceneObject().GetComponentInParent<Canvas>(true);
}

void THoverButton::OnEnable() {
    // OnDisable ends only a drag, so a press that was cut short by disabling is ended here.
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
        // Checked for each touch, because the callback for the one before may have destroyed the
        // button or taken it off its canvas.
        if (IsDestroyed() || !canvas) return;
        if (!RectContainsScreenPoint(GetTransform(), touch.position, canvas->GetCamera())) continue;
        // With a maximum of 5 the full scale is 4: a pressure of 2 reports 0.5, and 4 reports 1.
        pressureChange(InverseLerp(0, 0.8f * touch.maximumPossiblePressure, touch.pressure));
    }
}

void THoverButton::Restore() {
    isPressed = false;
    Guarded(restoreEvent);
}

}  // namespace tarvo
