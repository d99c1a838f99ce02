// What a pointer is doing, and the interfaces by which components hear of it. An event goes to the
// object that was hit or, if that has no handler for it, to the nearest one above that has; there
// it goes to every enabled component that handles it.
#pragma once

#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

namespace tarvo::engine {

// One object for each pointer, which changes as the pointer moves. Positions are screen pixels.
class PointerEvent final : public Object {
public:
    static void Describe(Class<PointerEvent>& c);

    // A finger's id, or Input::kMouseId.
    int pointerId = 0;
    Vector2 position;
    // Since the frame before. A release keeps the movement that led straight into it.
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    int clickCount = 0;

    bool dragging = false;
    // A handler of the potential drag clears it to have the drag begin with the first movement.
    bool useDragThreshold = true;
    // A handler clears it to keep the release from being a click.
    bool eligibleForClick = false;

    // What is under the pointer, what took its press, and what takes its drag.
    Ref<SceneObject> hoveredObject;
    Ref<SceneObject> pressedObject;
    Ref<SceneObject> draggedObject;
    // Those of the canvases that were hit; null for an overlay.
    Ref<Camera> hoverCamera;
    Ref<Camera> pressCamera;
};

// Enter and exit go to the object that was hit and to all above it.
struct IPointerEnterHandler {
    virtual void OnPointerEnter(PointerEvent& event) = 0;
};
struct IPointerExitHandler {
    virtual void OnPointerExit(PointerEvent& event) = 0;
};

// The release goes to whatever took the press: when the pointer lifts, or as soon as another object
// begins to drag. If nothing handles the press, whatever handles the click takes it.
struct IPointerDownHandler {
    virtual void OnPointerDown(PointerEvent& event) = 0;
};
struct IPointerUpHandler {
    virtual void OnPointerUp(PointerEvent& event) = 0;
};
// After the release, if that is over the object that took the press; before the end of its drag.
struct IPointerClickHandler {
    virtual void OnPointerClick(PointerEvent& event) = 0;
};

// All four go to the object that handles the drag itself. The potential drag comes with the press.
struct IPotentialDragHandler {
    virtual void OnInitializePotentialDrag(PointerEvent& event) = 0;
};
struct IBeginDragHandler {
    virtual void OnBeginDrag(PointerEvent& event) = 0;
};
struct IDragHandler {
    virtual void OnDrag(PointerEvent& event) = 0;
};
struct IEndDragHandler {
    virtual void OnEndDrag(PointerEvent& event) = 0;
};

struct IScrollHandler {
    virtual void OnScroll(PointerEvent& event) = 0;
};

// Its object has become the selected one, or is that no more.
struct ISelectionHandler {
    virtual void OnSelectionChanged(bool selected) = 0;
};

// The nearest object, from this one upwards, that has an enabled component with the interface.
template <class Handler>
SceneObject* FindHandler(Ref<SceneObject> object) {
    for (Transform* at = object ? &object->GetTransform() : nullptr; at; at = at->Parent()) {
        for (const auto& component : at->GetSceneObject().Components()) {
            if (component->IsActiveAndEnabled() && dynamic_cast<Handler*>(component.get())) {
                return &at->GetSceneObject();
            }
        }
    }
    return nullptr;
}

// `SendEvent(object, &IDragHandler::OnDrag, event)` calls the object's enabled handlers, and logs
// their failures. Those that a handler adds wait for the next event.
template <class Handler, class Argument>
void SendEvent(Ref<SceneObject> object, void (Handler::*handle)(Argument),
               std::type_identity_t<Argument> argument) {
    const std::size_t count = object ? object->Components().size() : 0;
    for (std::size_t i = 0; i < count && object && i < object->Components().size(); ++i) {
        Component& component = *object->Components()[i];
        auto* const handler = dynamic_cast<Handler*>(&component);
        if (handler && component.IsActiveAndEnabled())
            Guarded([&] { (handler->*handle)(argument); });
    }
}

}  // namespace tarvo::engine
