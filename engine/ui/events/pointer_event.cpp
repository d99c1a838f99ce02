#include "engine/ui/events/pointer_event.h"

#include "engine/reflect/class.h"

namespace tarvo::engine {

void PointerEvent::Describe(Class<PointerEvent>& c) {
    c.Constructor<>()
        .Field("pointerId", &PointerEvent::pointerId, kReadOnly)
        .Field("position", &PointerEvent::position)
        .Field("delta", &PointerEvent::delta)
        .Field("pressPosition", &PointerEvent::pressPosition)
        .Field("scrollDelta", &PointerEvent::scrollDelta)
        .Field("clickCount", &PointerEvent::clickCount)
        .Field("dragging", &PointerEvent::dragging, kReadOnly)
        .Field("useDragThreshold", &PointerEvent::useDragThreshold)
        .Field("eligibleForClick", &PointerEvent::eligibleForClick)
        .Field("hoveredObject", &PointerEvent::hoveredObject, kReadOnly)
        .Field("pressedObject", &PointerEvent::pressedObject)
        .Field("draggedObject", &PointerEvent::draggedObject)
        .Field("hoverCamera", &PointerEvent::hoverCamera, kReadOnly)
        .Field("pressCamera", &PointerEvent::pressCamera);
}

}  // namespace tarvo::engine
