/*
 * Gives scripts the functions of the `Engine` table for copying and destroying objects and for
 * making waits. IsStillThere decides what counts as alive, both for IsAlive and for DestroyAny.
 * Seconds and EndOfFrame only make a Wait; the waiting itself is in the routine that Wait::Begin
 * returns.
 */
#include "engine/script/engine_functions.h"

#include "engine/content/object_template.h"
#include "engine/reflect/class.h"
#include "engine/scene/scene.h"

namespace tarvo::engine {
namespace {

// To a script an object is gone as soon as it has been asked to go.
bool IsStillThere(const Value& value) {
    if (const auto* object = value.As<SceneObject>()) return !object->IsDoomed();
    if (const auto* component = value.As<Component>()) return !component->IsDoomed();
    // Nil is ruled out first, since AsObject needs an object.
    return !value.IsNil() && !value.AsObject().IsDestroyed();
}

void DestroyAny(const Value& value) {
    // Nil and things already doomed or destroyed end here without an error, so destroying twice
    // does no harm and the lines below have an object to work on.
    if (!IsStillThere(value)) return;
    if (auto* object = value.As<SceneObject>()) return Destroy(*object);
    if (auto* component = value.As<Component>()) return Destroy(*component);
    if (auto* asset = value.As<Asset>()) return asset->Destroy();
    throw Error("a " + value.AsObject().GetType().name + " cannot be destroyed");
}

// The whole object is copied, then the component is looked up in the copy by the original's own
// type.
Component* InstantiateComponent(const Component& original, Transform* parent) {
    return Instantiate(original.GetSceneObject(), parent).GetComponent(original.GetType());
}

}  // namespace

void Wait::Describe(Class<Wait>& c) {
    c.Summary(
        "What a routine waits for: some seconds, the end of the frame, or another routine; "
        "give it to uCoroutine.yield or Engine.Yieldk.");
}

Routine Wait::Begin() {
    if (routine_) {
        // The routine is moved into this coroutine's frame and the member emptied, as a moved-from
        // optional still counts as filled. A later Begin finds neither routine nor seconds and
        // waits for the end of the frame.
        Routine routine = std::move(*routine_);
        routine_.reset();
        co_await routine;
    } else if (seconds_) {
        co_await Seconds{*seconds_};
    } else {
        co_await EndOfFrame{};
    }
}

void EngineFunctions::Describe(Class<EngineFunctions>& c) {
    c.Named("Engine")
        .Summary("The engine's own functions; the engine's classes are in this table too.")
        .Static("Instantiate", &Instantiate,
                "copies an object, or the object of a component, with all below it, under the "
                "transform given or at the top; gives the copy, or the copy's component")
        .Static("Instantiate", &InstantiateComponent)
        .Static("Destroy", &DestroyAny,
                "destroys an object (with its children), a component or an asset at the end of the "
                "frame: IsAlive is false at once, the rest works until then and is an error after")
        .Static("IsAlive", &IsStillThere, "false for nil and for anything that has been destroyed")
        .Static(
            "Seconds", [](double seconds) { return std::make_shared<Wait>(seconds); },
            "a wait of that many seconds of the game clock, for uCoroutine.yield")
        .Static(
            "EndOfFrame", [] { return std::make_shared<Wait>(std::nullopt); },
            "a wait until the frame has been drawn, for uCoroutine.yield");
}

}  // namespace tarvo::engine
