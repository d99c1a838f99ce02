/*
 * Describes events to scripts and passes their listeners on to the native event through the
 * closures made in ScriptEvent::Of.
 */
#include "engine/reflect/script_event.h"

#include "engine/reflect/class.h"

namespace tarvo::engine {

void ScriptEvent::Describe(Class<ScriptEvent>& c) {
    c.Named("Event")
        .Summary(
            "An event of an object that any number of functions listen to; they are dropped "
            "when the object is destroyed.")
        .Method("Add", &ScriptEvent::Add,
                "adds a listener; it runs, with the event's values, "
                "each time the event is raised")
        .Method("Remove", &ScriptEvent::Remove, "removes a listener that was added")
        .Method("Clear", &ScriptEvent::Clear, "removes every listener");
}

void ScriptEvent::Add(const Value& function) {
    // Marking the owner destroyed has already dropped its listeners, so one added afterwards would
    // stay behind.
    if (IsAlive(owner_)) return add_(function);
    throw Error("the " + (owner_ ? owner_->GetType().name : "event") + " has been destroyed");
}

// Matches by the identity of the script's function, since the event stores converted actions, not
// Values.
void ScriptEvent::Remove(const Value& function) { remove_(function.AsHandle()->Identity()); }

}  // namespace tarvo::engine
