/*
 * Turns one pointer's positions, presses and scrolls into handler calls on scene objects. MoveTo
 * has to run first in a frame, since it refreshes the delta, the hovered object and the camera
 * that the other steps then read. All steps write into one shared event, so a handler sees
 * whatever the steps before it stored. Press records which objects are pressed and may be dragged,
 * and Release, or Leave through it, clears them again.
 */
#include "engine/ui/events/tracked_pointer.h"

#include <algorithm>
#include <utility>

#include "engine/ui/canvas.h"

namespace tarvo::engine {

TrackedPointer::TrackedPointer(int id, Vector2 position) : position_(position) {
    event_->pointerId = id;
}

void TrackedPointer::MoveTo(Vector2 position, float dragThreshold) {
    previousDelta_ = event_->delta;
    event_->delta = position - std::exchange(position_, position);
    event_->position = position;
    Graphic* const hit = hits_.At(position);
    event_->hoverCamera = hit ? hit->GetCanvas()->GetCamera() : nullptr;
    Hover(hit ? &hit->GetSceneObject() : nullptr);
    // Runs after Hover, so that drag handlers see the new hovered object. A pressed pointer that
    // rests sends no drag.
    if (pressed_ && event_->delta != Vector2(0)) Drag(dragThreshold);
}

void TrackedPointer::Press(int clickCount) {
    PointerEvent& event = *event_;
    pressed_ = true;
    event.delta = {};
    event.pressPosition = position_;
    event.pressCamera = event.hoverCamera;
    event.clickCount = clickCount;
    // Set before any handler runs, so that one that clears either flag is heeded later by Drag or
    // Release.
    event.eligibleForClick = event.useDragThreshold = true;
    event.pressedObject = FindHandler<IPointerDownHandler>(event.hoveredObject);
    if (!event.pressedObject) {
        event.pressedObject = FindHandler<IPointerClickHandler>(event.hoveredObject);
    }
    event.draggedObject = FindHandler<IDragHandler>(event.hoveredObject);
    SendEvent(event.pressedObject, &IPointerDownHandler::OnPointerDown, event);
    SendEvent(event.draggedObject, &IPotentialDragHandler::OnInitializePotentialDrag, event);
}

void TrackedPointer::Release() {
    if (!std::exchange(pressed_, false)) return;
    PointerEvent& event = *event_;
    // If the last step was 0 pixels and the one before it 5, the handlers get the 5.
    if (event.delta == Vector2(0)) event.delta = previousDelta_;
    SendEvent(event.pressedObject, &IPointerUpHandler::OnPointerUp, event);
    if (event.eligibleForClick &&
        event.pressedObject == FindHandler<IPointerClickHandler>(event.hoveredObject)) {
        SendEvent(event.pressedObject, &IPointerClickHandler::OnPointerClick, event);
    }
    if (event.dragging) SendEvent(event.draggedObject, &IEndDragHandler::OnEndDrag, event);
    event.dragging = event.eligibleForClick = false;
    event.pressedObject = event.draggedObject = nullptr;
}

void TrackedPointer::Scroll(Vector2 notches) {
    // Stored even when zero, so that the last notches do not linger in the event.
    event_->scrollDelta = notches;
    if (notches == Vector2(0)) return;
    SendEvent(FindHandler<IScrollHandler>(Hovered()), &IScrollHandler::OnScroll, *event_);
}

void TrackedPointer::Leave() {
    // Has to come before Release, which could otherwise send a click.
    event_->eligibleForClick = false;
    Release();
    Hover(nullptr);
}

void TrackedPointer::Hover(SceneObject* object) {
    event_->hoveredObject = object;
    entering_.clear();
    for (Transform* at = object ? &object->GetTransform() : nullptr; at; at = at->Parent()) {
        entering_.emplace_back(at->GetSceneObject());
    }
    if (entering_ == entered_) return;
    // Only the difference is told: when the pointer goes from one child of a panel to another, the
    // children get an exit and an enter, the panel nothing.
    for (const Ref<SceneObject>& left : entered_) {
        if (std::ranges::count(entering_, left) > 0) continue;
        SendEvent(left, &IPointerExitHandler::OnPointerExit, *event_);
    }
    for (const Ref<SceneObject>& reached : entering_) {
        if (std::ranges::count(entered_, reached) > 0) continue;
        SendEvent(reached, &IPointerEnterHandler::OnPointerEnter, *event_);
    }
    entered_ = entering_;
}

void TrackedPointer::Drag(float threshold) {
    PointerEvent& event = *event_;
    if (!event.draggedObject) return;
    if (!event.dragging) {
        // Measured straight from the press, not along the path: with a threshold of 10, an offset
        // of (6, 8) starts the drag.
        const float travel = glm::distance(event.pressPosition, event.position);
        if (event.useDragThreshold && travel < threshold) return;
        event.dragging = true;
        SendEvent(event.draggedObject, &IBeginDragHandler::OnBeginDrag, event);
        // A button in a list lets go when the list starts to move.
        if (event.pressedObject != event.draggedObject) {
            SendEvent(event.pressedObject, &IPointerUpHandler::OnPointerUp, event);
            event.pressedObject = nullptr;
        }
    }
    SendEvent(event.draggedObject, &IDragHandler::OnDrag, event);
}

}  // namespace tarvo::engine
