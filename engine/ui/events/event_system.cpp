/*
 * Feeds each frame's touches and mouse state to tracked pointers, and tells objects when they gain
 * or lose the selection. One frame listener serves all the systems and runs the one that was
 * enabled first. Handlers may disable the system at any point, so each contact checks for that,
 * and letting go waits until the frame's input has been handled.
 */
#include "engine/ui/events/event_system.h"

#include <algorithm>
#include <utility>

#include "engine/base/scope_exit.h"
#include "engine/reflect/class.h"
#include "engine/scene/frame.h"
#include "engine/ui/canvas.h"

namespace tarvo::engine {
namespace {

// In the order of enabling; the front one works, and the next takes over when it goes.
std::vector<Ref<EventSystem>> enabledSystems;

}  // namespace

void EventSystem::Describe(Class<EventSystem>& c) {
    c.Base<Component>()
        .Summary(
            "Turns the mouse and the fingers into the UI's pointer events, and knows which "
            "object is selected; while none is enabled the UI takes no input.")
        .Field("dragThreshold", &EventSystem::dragThreshold,
               "how many pixels a pressed pointer travels before it drags")
        .Property("selected", &EventSystem::Selected, &EventSystem::SetSelected, kNotAuthored,
                  "the selected object, such as the input field that takes typing, or nil")
        .StaticProperty("current", &Current, "the event system that works, or nil")
        .Static("IsPointerOverUi", &IsPointerOverUi,
                "whether the primary pointer is over a graphic that takes hits");
}

EventSystem* EventSystem::Current() {
    return enabledSystems.empty() ? nullptr : enabledSystems.front().Get();
}

bool EventSystem::IsPointerOverUi() { return Canvas::GraphicAt(Input::PointerPosition()); }

void EventSystem::SetSelected(SceneObject* object) {
    const Ref<SceneObject> next = object;
    if (next == selected_) return;
    SendEvent(std::exchange(selected_, next), &ISelectionHandler::OnSelectionChanged, false);
    // The old object's handler may have selected something else; that inner call has then told its
    // own object, and `next` must not hear that it is selected.
    if (next == selected_) SendEvent(next, &ISelectionHandler::OnSelectionChanged, true);
}

void EventSystem::OnEnable() {
    // A static local, so the listener is registered once, however often systems are enabled.
    [[maybe_unused]] static const ListenerId listener = Frame::Listen(FramePhase::Pointer, [] {
        if (EventSystem* const system = Current()) system->Process();
    });
    enabledSystems.emplace_back(this);
}

void EventSystem::OnDisable() {
    std::erase(enabledSystems, Ref(this));
    // Within `Process` or `LetGo` the pointers are in use, so a handler that disables the system
    // must not start another round here.
    if (!busy_) LetGo();
}

void EventSystem::Process() {
    busy_ = true;
    const ScopeExit done([this] { busy_ = false; });
    for (const Touch& touch : Input::Touches()) ProcessContact(touch);
    if (const Touch* const contact = Input::MouseContact()) {
        ProcessContact(*contact);
    } else if (const Vector2* const mouse = Input::MousePosition(); mouse && IsActiveAndEnabled()) {
        // With no button held the mouse still hovers and scrolls.
        TrackedPointer& pointer = PointerFor(Input::kMouseId, *mouse);
        pointer.MoveTo(*mouse, dragThreshold);
        pointer.Scroll(Input::Scroll());
    }
    if (!IsActiveAndEnabled()) LetGo();
}

void EventSystem::ProcessContact(const Touch& contact) {
    if (!IsActiveAndEnabled()) return;
    TrackedPointer& pointer = PointerFor(contact.fingerId, contact.position);
    // Moving comes first, so that the press and the selection check use what is under the pointer
    // now.
    pointer.MoveTo(contact.position, dragThreshold);
    if (contact.phase == TouchPhase::Began) {
        // A press within the selected object keeps the selection; one elsewhere clears it before
        // the press handlers run, and they may then select anew.
        if (FindHandler<ISelectionHandler>(pointer.Hovered()) != Selected()) SetSelected(nullptr);
        pointer.Press(contact.tapCount);
    }
    if (contact.phase == TouchPhase::Ended) pointer.Release();
    // The mouse stays where it is after its button has lifted.
    const bool stays = contact.fingerId == Input::kMouseId && contact.phase == TouchPhase::Ended;
    if (contact.IsOver() && !stays) pointer.Leave();
}

TrackedPointer& EventSystem::PointerFor(int id, Vector2 position) {
    const auto found = std::ranges::find(pointers_, id, &TrackedPointer::Id);
    // Adding a pointer can move the others in memory, so a returned reference must not be kept
    // past the next call.
    return found != pointers_.end() ? *found : pointers_.emplace_back(id, position);
}

void EventSystem::LetGo() {
    busy_ = true;
    const ScopeExit done([this] { busy_ = false; });
    for (TrackedPointer& pointer : pointers_) pointer.Leave();
    SetSelected(nullptr);
}

}  // namespace tarvo::engine
