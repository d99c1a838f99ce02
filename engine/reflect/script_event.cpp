#include "engine/reflect/script_event.h"

#include "engine/reflect/class.h"

namespace tarvo::engine {

void ScriptEvent::Describe(Class<ScriptEvent>& c) {
    c.Named("Event")
        .Method("Add", &ScriptEvent::Add)
        .Method("Remove", &ScriptEvent::Remove)
        .Method("Clear", &ScriptEvent::Clear);
}

void ScriptEvent::Add(const Value& function) {
    if (IsAlive(owner_)) return add_(function);
    throw Error("the " + (owner_ ? owner_->GetType().name : "event") + " has been destroyed");
}

void ScriptEvent::Remove(const Value& function) { remove_(function.AsHandle()->Identity()); }

}  // namespace tarvo::engine
