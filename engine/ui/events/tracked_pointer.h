// Follows one finger, or the mouse, and sends the events that its doings amount to.
#pragma once

#include "engine/ui/events/pointer_event.h"
#include "engine/ui/events/pointer_hits.h"

namespace tarvo::engine {

class TrackedPointer {
public:
    TrackedPointer(int id, Vector2 position);

    int Id() const { return event_->pointerId; }
    SceneObject* Hovered() const { return event_->hoveredObject.Get(); }

    // Once a frame, whether or not it has moved, since the scene may move under it. The threshold
    // is in pixels.
    void MoveTo(Vector2 position, float dragThreshold);
    void Press(int clickCount);
    void Release();
    void Scroll(Vector2 notches);
    // Lets go of everything, without a click.
    void Leave();

private:
    void Hover(SceneObject* object);
    void Drag(float threshold);

    // Shared, because scripts may keep it.
    std::shared_ptr<PointerEvent> event_ = std::make_shared<PointerEvent>();
    Vector2 position_;
    Vector2 previousDelta_;
    bool pressed_ = false;
    // The hovered object and those above it, upwards; and the list that is to replace them.
    std::vector<Ref<SceneObject>> entered_;
    std::vector<Ref<SceneObject>> entering_;
    PointerHits hits_;
};

}  // namespace tarvo::engine
