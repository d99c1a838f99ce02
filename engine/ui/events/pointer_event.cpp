/*
 * Describes the pointer event to the reflection system, deciding which of its fields handlers may
 * write as well as read.
 */
#include "engine/ui/events/pointer_event.h"

#include "engine/reflect/class.h"

namespace tarvo::engine {

// The id, the dragging flag and what is hovered are read-only; the rest can be written, and that
// is how handlers steer a gesture: a slider clears `useDragThreshold` so that its drag starts at
// the first movement. A newly constructed event has null objects and cameras and is not eligible
// for a click. Whoever hands one to a slider must fill in `position` first, and `pressCamera` if
// the canvas has a camera, since the value is worked out from these two.
void PointerEvent::Describe(Class<PointerEvent>& c) {
    c.Summary(
         "What a pointer is doing, as the UI's handlers receive it; positions are screen "
         "pixels from the bottom left.")
        .Constructor<>("an event of no pointer, to hand to a control's pointer methods")
        .Field("pointerId", &PointerEvent::pointerId, kReadOnly, "a finger's id, or the mouse's")
        .Field("position", &PointerEvent::position, "where the pointer is")
        .Field("delta", &PointerEvent::delta, "how far it moved since the frame before")
        .Field("pressPosition", &PointerEvent::pressPosition, "where it went down")
        .Field("scrollDelta", &PointerEvent::scrollDelta, "notches of the mouse wheel")
        .Field("clickCount", &PointerEvent::clickCount, "1 for a click, 2 for a double click, ...")
        .Field("dragging", &PointerEvent::dragging, kReadOnly, "whether it drags")
        .Field("useDragThreshold", &PointerEvent::useDragThreshold,
               "whether a drag waits for the threshold; cleared, it begins with the first movement")
        .Field("eligibleForClick", &PointerEvent::eligibleForClick,
               "whether the release will be a click; clearing it keeps it from being one")
        .Field("hoveredObject", &PointerEvent::hoveredObject, kReadOnly,
               "the object under the pointer")
        .Field("pressedObject", &PointerEvent::pressedObject, "the object that took the press")
        .Field("draggedObject", &PointerEvent::draggedObject, "the object that takes the drag")
        .Field("hoverCamera", &PointerEvent::hoverCamera, kReadOnly,
               "the camera of the canvas under the pointer; nil for an overlay")
        .Field("pressCamera", &PointerEvent::pressCamera,
               "the camera of the canvas that took the press; nil for an overlay");
}

}  // namespace tarvo::engine
