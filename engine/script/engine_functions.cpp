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
    return !value.IsNil() && !value.AsObject().IsDestroyed();
}

void DestroyAny(const Value& value) {
    if (!IsStillThere(value)) return;
    if (auto* object = value.As<SceneObject>()) return Destroy(*object);
    if (auto* component = value.As<Component>()) return Destroy(*component);
    if (auto* asset = value.As<Asset>()) return asset->Destroy();
    throw Error("a " + value.AsObject().GetType().name + " cannot be destroyed");
}

Component* InstantiateComponent(const Component& original, Transform* parent) {
    return Instantiate(original.GetSceneObject(), parent).GetComponent(original.GetType());
}

}  // namespace

void Wait::Describe(Class<Wait>&) {}

Routine Wait::Begin() {
    if (routine_) {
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
        .Static("Instantiate", &Instantiate)
        .Static("Instantiate", &InstantiateComponent)
        .Static("Destroy", &DestroyAny)
        .Static("IsAlive", &IsStillThere)
        .Static("Seconds", [](double seconds) { return std::make_shared<Wait>(seconds); })
        .Static("EndOfFrame", [] { return std::make_shared<Wait>(std::nullopt); });
}

}  // namespace tarvo::engine
