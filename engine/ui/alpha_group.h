// Fades everything on and under its object, and can take it out of the pointer's reach.
#pragma once

#include "engine/base/event.h"
#include "engine/ui/screen_space.h"

namespace tarvo::engine {

class AlphaGroup final : public Component, public IRaycastFilter {
public:
    static void Describe(Class<AlphaGroup>& c);

    // False if an enabled group on the object or above it is not interactable.
    static bool AllowsInteraction(const SceneObject& object);
    // Raised with a group when what it says about interaction may have changed.
    static Event<AlphaGroup&>& InteractionChanged();

    // Kept as it is given, and drawn clamped to the range from 0 to 1.
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    bool IsInteractable() const { return interactable_; }
    void SetInteractable(bool interactable);

    bool IsRaycastLocationValid(Vector2, const Camera*) const override {
        return blocksRaycasts || !IsActiveAndEnabled();
    }

    void OnEnable() override { AfterSwitching(); }
    void OnDisable() override { AfterSwitching(); }

    // Without it the pointer passes through.
    bool blocksRaycasts = true;

private:
    void AfterSwitching();

    float alpha_ = 1;
    bool interactable_ = true;
};

}  // namespace tarvo::engine
