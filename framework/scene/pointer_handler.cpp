/*
 * Turns the pointer events of an element and the frame clock into presses that either repeat or
 * end short. A press on a usable button starts the timer and the count, and OnUpdate raises the
 * repeats from them. A press ends through FinishLongClick, which raises events, or through
 * ForgetLongClick, which only resets. With useGlobalMouseUp set, OnUpdate watches the input for
 * the release, and the element's own release and leave events no longer end the press.
 */
#include "framework/scene/pointer_handler.h"

#include "engine/input/input.h"
#include "engine/reflect/class.h"

namespace tarvo {

void OnLongClickEvent::Describe(Class<OnLongClickEvent>& c) {
    c.Base<ScriptEvent>()
        .In("PointerHandler")
        .Summary("The long-click event of a pointer handler, whose listeners receive a count.");
}

void PointerHandler::Describe(Class<PointerHandler>& c) {
    using Self = PointerHandler;
    // Each read of the property makes a new OnLongClickEvent around the view of m_OnLongClick,
    // which gives scripts the described type.
    const auto longClick = [](Self& self) {
        return std::make_shared<OnLongClickEvent>(*ScriptEvent::Of(self, self.m_OnLongClick));
    };
    c.Base<Component>()
        .Summary("Reports presses, releases and a repeating long press of its object.")
        .Property("onLongClick", longClick,
                  "raised every intervalTime seconds while the press is held, with the count 1, 2, "
                  "3...; a short press raises it once with 0 at the release")
        .Event("onLongClickCancel", &Self::m_OnLongClickCancel,
               "raised when a long press ends: at the release, or when the pointer leaves after a "
               "repeat")
        .Field("longClickButton", &Self::longClickButton,
               "the button that must be active and interactable for long presses to count")
        .Field("intervalTime", &Self::intervalTime, "the seconds between repeats of a long press")
        .Field("isMouseStay", &Self::isMouseStay, kNotAuthored,
               "whether the pointer is over the object")
        .Field("useGlobalMouseUp", &Self::useGlobalMouseUp,
               "whether a release anywhere on the screen ends the press, not only over the object")
        .Callback("onPointerClick", &Self::onPointerClick, "runs at a click")
        .Callback("onPointerDown", &Self::onPointerDown,
                  "runs at a press, given the world point under the pointer")
        .Callback("onPointerUp", &Self::onPointerUp, "runs at a release, given its own object")
        .Callback("onPointerEnter", &Self::onPointerEnter,
                  "runs when the pointer comes over it, given its own object")
        .Callback("onPointerExit", &Self::onPointerExit,
                  "runs when the pointer leaves it, given its own object")
        .Method("CancelLongClick", &Self::CancelLongClick,
                "ends a long press without raising anything")
        .Method("OnPointerClick", &Self::OnPointerClick,
                "acts as a click would, given the pointer's event");
    WiredEvent<int>::Describe<&Self::m_OnLongClick>(c, "m_OnLongClick",
                                                    "the long-click event, as content wires it");
    WiredEvent<>::Describe<&Self::m_OnLongClickCancel>(
        c, "m_OnLongClickCancel", "the long-click cancel event, as content wires it");
}

void PointerHandler::OnPointerDown(PointerEvent& event) {
    // The callback runs even when the button is not usable; only the long press depends on the
    // button. The test also spares the camera search when nobody listens.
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
    // Leaving before the first repeat ends the press silently, without the count of 0 that a short
    // press gets at its release.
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
        // `isClickDown` keeps a release whose press began elsewhere from raising the long-click
        // events. Finishing clears it, so the frame of the release raises no further repeat below.
        if (isClickDown) FinishLongClick();
    }
    if (isClickDown && Time::Now() - startTime > intervalTime) {
        // The interval starts again from now, so a frame raises at most one repeat and the surplus
        // is dropped: at 0.2 seconds, one frame of 0.5 gives one repeat, not two.
        startTime = Time::Now();
        m_OnLongClick(++onClickCount);
    }
}

void PointerHandler::OnDisable() {
    // A press cut off by disabling ends without any event, and cannot go on repeating once the
    // component is enabled again.
    ForgetLongClick();
    isMouseStay = false;
}

bool PointerHandler::IsButtonUsable() const {
    // Without a longClickButton no press is ever tracked, so no long-click event is raised.
    return longClickButton && longClickButton->IsActiveAndEnabled() &&
           longClickButton->IsInteractable();
}

Vector3 PointerHandler::WorldPointOf(const PointerEvent& event) {
    // The search among the parents is repeated at each call until it finds a camera. The event's
    // camera serves for this one call and is not kept.
    if (!camera) camera = GetSceneObject().GetComponentInParent<Camera>();
    // A canvas need not lie under its camera; an overlay has none, and its world is the screen.
    const Camera* const through = camera ? camera.Get() : event.pressCamera.Get();
    const Vector3 point(event.position, 0);
    return through ? through->ScreenToWorldPoint(point) : point;
}

// At an interval of 0.2 seconds, a press of 0.1 raises 0 and then the cancel event; one of 0.5 has
// already raised 1 and 2, and raises only the cancel event here.
void PointerHandler::FinishLongClick() {
    if (onClickCount == 0) m_OnLongClick(0);
    m_OnLongClickCancel();
    ForgetLongClick();
}

// startTime may stay as it is, because it is read only while isClickDown is set, and OnPointerDown
// sets both.
void PointerHandler::ForgetLongClick() {
    onClickCount = 0;
    isClickDown = false;
}

}  // namespace tarvo
