/*
 * Tracks whether a control is hovered, pressed and allowed to react, reduces that to one
 * ControlState and shows it on the target graphic. Pointer events and SetInteractable change the
 * flags and then call FollowState, which calls Show if the state differs from the one shown. Show
 * tints, swaps the sprite or sends a message, as transition says, and a tint may go on as a fade
 * over several frames. Derived controls that override the pointer or enable methods have to call
 * these as well, since the flags and the selection are kept here.
 */
#include "engine/ui/controls/selectable.h"

#include "engine/scene/time.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/watched_field.h"

namespace tarvo::engine {
namespace {

// A group's change bears on the state of the controls below it, which get no pointer event to tell
// them.
void RefreshControlsUnder(AlphaGroup& group) {
    for (Selectable* control : group.GetSceneObject().GetComponentsInChildren<Selectable>()) {
        control->RefreshLook();
    }
}

}  // namespace

void Describe(Enum<Transition>& e) {
    e.Summary(
         "How a control shows its state: not at all, by tinting its graphic, by swapping its "
         "sprite, or by playing the state's name on its object's components.")
        .Values({"None", "ColorTint", "SpriteSwap", "Animation"});
}
void Describe(Enum<ControlState>& e) {
    // The order counts: Show uses a state's number as an index into these names, its tints and its
    // sprites.
    e.Summary("The state of a control.").Values({"Normal", "Highlighted", "Pressed", "Disabled"});
}

void Selectable::Describe(Class<Selectable>& c) {
    using Self = Selectable;
    c.Base<Component>()
        .Summary(
            "The base of the controls: it knows whether it is hovered, pressed or switched "
            "off, and shows that on its target graphic.")
        .Property("interactable", &Self::IsInteractable, &Self::SetInteractable,
                  "its own switch; off, it takes no input and looks disabled")
        .Property("state", &Self::State, "the state it shows")
        .Field("fadeDuration", &Self::fadeDuration,
               "how long a change of tint takes, in real seconds")
        .Method("Select", &Self::Select, "makes it the selected control, as a press does")
        .Method("OnPointerEnter", &Self::OnPointerEnter,
                "acts as if a pointer came over it, given the pointer's event")
        .Method("OnPointerExit", &Self::OnPointerExit,
                "acts as if the pointer left it, given the pointer's event")
        .Method("OnPointerDown", &Self::OnPointerDown,
                "acts as if a pointer went down on it, given the pointer's event")
        .Method("OnPointerUp", &Self::OnPointerUp,
                "acts as if the pointer came up, given the pointer's event");
    DescribeWatched<&Self::transition, &Self::RefreshLook>(c, "transition",
                                                           "how it shows its state");
    DescribeWatched<&Self::targetGraphic, &Self::RefreshLook>(
        c, "targetGraphic", "the graphic that shows its state; by default the one on its object");
    DescribeWatched<&Self::normalColor, &Self::RefreshLook>(c, "normalColor",
                                                            "the tint when nothing happens");
    DescribeWatched<&Self::highlightedColor, &Self::RefreshLook>(
        c, "highlightedColor", "the tint while a pointer is over it");
    DescribeWatched<&Self::pressedColor, &Self::RefreshLook>(c, "pressedColor",
                                                             "the tint while it is pressed");
    DescribeWatched<&Self::disabledColor, &Self::RefreshLook>(
        c, "disabledColor", "the tint while it is not interactable");
    DescribeWatched<&Self::highlightedSprite, &Self::RefreshLook>(
        c, "highlightedSprite", "the sprite while a pointer is over it, for SpriteSwap");
    DescribeWatched<&Self::pressedSprite, &Self::RefreshLook>(
        c, "pressedSprite", "the sprite while it is pressed, for SpriteSwap");
    DescribeWatched<&Self::disabledSprite, &Self::RefreshLook>(
        c, "disabledSprite", "the sprite while it is not interactable, for SpriteSwap");
}

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    FollowState();
}

bool Selectable::Reacts() const {
    // State gives Normal for an inactive control, so that test alone would let one react.
    return IsActiveAndEnabled() && State() != ControlState::Disabled;
}

ControlState Selectable::State() const {
    if (!IsActiveAndEnabled()) return ControlState::Normal;
    if (!interactable_ || !AlphaGroup::AllowsInteraction(GetSceneObject())) {
        return ControlState::Disabled;
    }
    // A press dragged off the control looks Normal, and Pressed again on its return, because
    // pressed_ lasts until the pointer comes up.
    if (!hovered_) return ControlState::Normal;
    return pressed_ ? ControlState::Pressed : ControlState::Highlighted;
}

void Selectable::Select() {
    if (EventSystem* const system = EventSystem::Current()) system->SetSelected(&GetSceneObject());
}

void Selectable::OnPointerEnter(PointerEvent&) {
    hovered_ = true;
    FollowState();
}

void Selectable::OnPointerExit(PointerEvent&) {
    hovered_ = false;
    FollowState();
}

void Selectable::OnPointerDown(PointerEvent&) {
    // Pressed needs both flags, so a press counts as hovering even if no enter came before it.
    hovered_ = pressed_ = true;
    FollowState();
    if (Reacts()) Select();
}

void Selectable::OnPointerUp(PointerEvent&) {
    pressed_ = false;
    FollowState();
}

void Selectable::OnCreate() {
    // One listener serves all controls; it is added when the first of them is created.
    [[maybe_unused]] static const ListenerId listener =
        AlphaGroup::InteractionChanged().Add(&RefreshControlsUnder);
    if (!targetGraphic) targetGraphic = GetSceneObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() { RefreshLook(); }

void Selectable::OnDisable() {
    // Left set, these would make the control look hovered or pressed when it is enabled again.
    hovered_ = pressed_ = false;
    RefreshLook();
    EventSystem* const system = EventSystem::Current();
    // Clears the selection only if it is this control's, not one that has moved on to another.
    if (system && system->Selected() == &GetSceneObject()) system->SetSelected(nullptr);
}

void Selectable::FollowState() {
    // Events that leave the state as it is do not start a running fade again.
    if (State() != shown_) Show(State(), fadeDuration);
}

void Selectable::Show(ControlState state, float seconds) {
    if (!IsCreated() || IsDestroyed()) return;
    // Only Animation asks whether the state is new: showing the same state again sets the tint or
    // sprite once more, but does not replay the animation.
    const bool isNew = std::exchange(shown_, state) != state;
    const int index = static_cast<int>(state);
    if (transition == Transition::ColorTint) {
        Tint(std::array{normalColor, highlightedColor, pressedColor, disabledColor}[index],
             seconds);
    } else if (transition == Transition::SpriteSwap) {
        // Normal has no override, so the image falls back to its own sprite.
        const std::shared_ptr<Sprite> sprites[]{
            {}, highlightedSprite, pressedSprite, disabledSprite};
        auto* const image = dynamic_cast<Image*>(targetGraphic.Get());
        if (image) image->SetOverrideSprite(sprites[index]);
    } else if (transition == Transition::Animation && isNew && IsActiveAndEnabled()) {
        GetSceneObject().SendMessage("Play", TypeOf<ControlState>().enumerators[index].name);
    }
}

void Selectable::Tint(Color tint, float seconds) {
    // A fade still running would go on writing its own tint over the new one.
    fade_.Stop();
    if (!targetGraphic) return;
    if (seconds > 0 && IsActiveAndEnabled()) {
        // Starts from the tint reached so far, so a fade that was cut short goes on without a
        // jump.
        fade_ = StartRoutine(Fade(targetGraphic->Tint(), tint, seconds));
    } else {
        targetGraphic->SetTint(tint);
    }
}

// The seconds must be above 0, which Tint sees to, as they are a divisor. With 0.1 seconds and
// frames of 0.04, t is 0.4, 0.8 and 1.2, and the last step sets the final tint exactly. The
// graphic is tested again after each wait, since it may be gone by then.
Routine Selectable::Fade(Color from, Color to, float seconds) {
    for (float t = 0; targetGraphic;) {
        t += Time::UnscaledDeltaTime() / seconds;
        targetGraphic->SetTint(t < 1 ? Lerp(from, to, t) : to);
        if (t >= 1) break;
        co_await NextFrame{};
    }
}

}  // namespace tarvo::engine
