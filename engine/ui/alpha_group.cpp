/*
 * Keeps a group's opacity and input switch, and tells others when they change. Opacity changes
 * invalidate the canvas contents, while input changes raise an event shared by all groups.
 */
#include "engine/ui/alpha_group.h"

#include "engine/reflect/class.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"

namespace tarvo::engine {

void AlphaGroup::Describe(Class<AlphaGroup>& c) {
    c.Base<Component>()
        .Summary(
            "Fades everything on and under its object, and can take it out of the pointer's "
            "reach.")
        .Property("alpha", &AlphaGroup::Alpha, &AlphaGroup::SetAlpha,
                  "multiplies the opacity of all below it, from 0 to 1")
        .Property("interactable", &AlphaGroup::IsInteractable, &AlphaGroup::SetInteractable,
                  "whether the controls below it take input")
        .Field("blocksRaycasts", &AlphaGroup::blocksRaycasts,
               "whether the graphics below it take pointer hits; without it the pointer passes "
               "through");
}

bool AlphaGroup::AllowsInteraction(const SceneObject& object) {
    // Walks from the object itself up to the root. One active group that refuses input is enough,
    // and a group nearer to the object cannot overrule it.
    for (const Transform* at = &object.GetTransform(); at; at = at->Parent()) {
        const auto* group = at->GetSceneObject().GetComponent<AlphaGroup>();
        if (group && group->IsActiveAndEnabled() && !group->interactable_) return false;
    }
    return true;
}

Event<AlphaGroup&>& AlphaGroup::InteractionChanged() {
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static auto* const event = new Event<AlphaGroup&>;
    return *event;
}

void AlphaGroup::SetAlpha(float alpha) {
    // Stores the new value and compares the old one, so setting the same alpha again costs no
    // redraw.
    if (std::exchange(alpha_, alpha) != alpha) Canvas::InvalidateContents();
}

void AlphaGroup::SetInteractable(bool interactable) {
    if (std::exchange(interactable_, interactable) == interactable) return;
    // An inactive group blocks nothing, so its change is no news yet.
    if (IsActiveAndEnabled()) InteractionChanged()(*this);
}

void AlphaGroup::AfterSwitching() {
    Canvas::InvalidateContents();
    // A group that allows input changes nothing for the controls by switching on or off.
    if (!interactable_) InteractionChanged()(*this);
}

}  // namespace tarvo::engine
