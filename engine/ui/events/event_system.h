// Turns the mouse and the fingers into the events of pointer_event.h, at the start of each frame,
// and knows which object is selected. While none is enabled the UI is deaf; one that is disabled
// first lets go of whatever is pressed, dragged or selected.
#pragma once

#include "engine/input/input.h"
#include "engine/ui/events/tracked_pointer.h"

namespace tarvo::engine {

class EventSystem final : public Component {
public:
    static void Describe(Class<EventSystem>& c);

    // The one that works: of those that are enabled, the first to have been.
    static EventSystem* Current();
    // Whether the primary pointer is over a graphic that takes hits.
    static bool IsPointerOverUi();

    SceneObject* Selected() const { return selected_.Get(); }
    void SetSelected(SceneObject* object);

    void OnEnable() override;
    void OnDisable() override;

    // How many pixels a pressed pointer travels before it drags.
    float dragThreshold = 10;

private:
    void Process();
    void ProcessContact(const Touch& contact);
    TrackedPointer& PointerFor(int id, Vector2 position);
    void LetGo();

    // Those of lifted fingers stay, to be used again.
    std::vector<TrackedPointer> pointers_;
    Ref<SceneObject> selected_;
    // While handlers run. If one disables the system, it lets go once they have returned.
    bool busy_ = false;
};

}  // namespace tarvo::engine
