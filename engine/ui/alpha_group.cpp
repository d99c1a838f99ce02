#include "engine/ui/alpha_group.h"

#include "engine/reflect/class.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"

namespace tarvo::engine {

void AlphaGroup::Describe(Class<AlphaGroup>& c) {
    c.Base<Component>()
        .Property("alpha", &AlphaGroup::Alpha, &AlphaGroup::SetAlpha)
        .Property("interactable", &AlphaGroup::IsInteractable, &AlphaGroup::SetInteractable)
        .Field("blocksRaycasts", &AlphaGroup::blocksRaycasts);
}

bool AlphaGroup::AllowsInteraction(const SceneObject& object) {
    for (const Transform* at = &object.GetTransform(); at; at = at->Parent()) {
        const auto* group = at->GetSceneObject().GetComponent<AlphaGroup>();
        if (group && group->IsActiveAndEnabled() && !group->interactable_) return false;
    }
    return true;
}

Event<AlphaGroup&>& AlphaGroup::InteractionChanged() {
    static auto* const event = new Event<AlphaGroup&>;
    return *event;
}

void AlphaGroup::SetAlpha(float alpha) {
    if (std::exchange(alpha_, alpha) != alpha) Canvas::InvalidateContents();
}

void AlphaGroup::SetInteractable(bool interactable) {
    if (std::exchange(interactable_, interactable) == interactable) return;
    if (IsActiveAndEnabled()) InteractionChanged()(*this);
}

void AlphaGroup::AfterSwitching() {
    Canvas::InvalidateContents();
    if (!interactable_) InteractionChanged()(*this);
}

}  // namespace tarvo::engine
