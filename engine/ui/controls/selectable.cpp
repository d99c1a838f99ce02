#include "engine/ui/controls/selectable.h"

#include "engine/scene/time.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/watched_field.h"

namespace tarvo::engine {
namespace {

void RefreshControlsUnder(AlphaGroup& group) {
    for (Selectable* control : group.GetSceneObject().GetComponentsInChildren<Selectable>()) {
        control->RefreshLook();
    }
}

}  // namespace

void Describe(Enum<Transition>& e) { e.Values({"None", "ColorTint", "SpriteSwap", "Animation"}); }
void Describe(Enum<ControlState>& e) { e.Values({"Normal", "Highlighted", "Pressed", "Disabled"}); }

void Selectable::Describe(Class<Selectable>& c) {
    using Self = Selectable;
    c.Base<Component>()
        .Property("interactable", &Self::IsInteractable, &Self::SetInteractable)
        .Property("state", &Self::State)
        .Field("fadeDuration", &Self::fadeDuration)
        .Method("Select", &Self::Select)
        .Method("OnPointerEnter", &Self::OnPointerEnter)
        .Method("OnPointerExit", &Self::OnPointerExit)
        .Method("OnPointerDown", &Self::OnPointerDown)
        .Method("OnPointerUp", &Self::OnPointerUp);
    DescribeWatched<&Self::transition, &Self::RefreshLook>(c, "transition");
    DescribeWatched<&Self::targetGraphic, &Self::RefreshLook>(c, "targetGraphic");
    DescribeWatched<&Self::normalColor, &Self::RefreshLook>(c, "normalColor");
    DescribeWatched<&Self::highlightedColor, &Self::RefreshLook>(c, "highlightedColor");
    DescribeWatched<&Self::pressedColor, &Self::RefreshLook>(c, "pressedColor");
    DescribeWatched<&Self::disabledColor, &Self::RefreshLook>(c, "disabledColor");
    DescribeWatched<&Self::highlightedSprite, &Self::RefreshLook>(c, "highlightedSprite");
    DescribeWatched<&Self::pressedSprite, &Self::RefreshLook>(c, "pressedSprite");
    DescribeWatched<&Self::disabledSprite, &Self::RefreshLook>(c, "disabledSprite");
}

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    FollowState();
}

bool Selectable::Reacts() const {
    return IsActiveAndEnabled() && State() != ControlState::Disabled;
}

ControlState Selectable::State() const {
    if (!IsActiveAndEnabled()) return ControlState::Normal;
    if (!interactable_ || !AlphaGroup::AllowsInteraction(GetSceneObject())) {
        return ControlState::Disabled;
    }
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
    hovered_ = pressed_ = true;
    FollowState();
    if (Reacts()) Select();
}

void Selectable::OnPointerUp(PointerEvent&) {
    pressed_ = false;
    FollowState();
}

void Selectable::OnCreate() {
    [[maybe_unused]] static const ListenerId listener =
        AlphaGroup::InteractionChanged().Add(&RefreshControlsUnder);
    if (!targetGraphic) targetGraphic = GetSceneObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() { RefreshLook(); }

void Selectable::OnDisable() {
    hovered_ = pressed_ = false;
    RefreshLook();
    EventSystem* const system = EventSystem::Current();
    if (system && system->Selected() == &GetSceneObject()) system->SetSelected(nullptr);
}

void Selectable::FollowState() {
    if (State() != shown_) Show(State(), fadeDuration);
}

void Selectable::Show(ControlState state, float seconds) {
    if (!IsCreated() || IsDestroyed()) return;
    const bool isNew = std::exchange(shown_, state) != state;
    const int index = static_cast<int>(state);
    if (transition == Transition::ColorTint) {
        Tint(std::array{normalColor, highlightedColor, pressedColor, disabledColor}[index],
             seconds);
    } else if (transition == Transition::SpriteSwap) {
        const std::shared_ptr<Sprite> sprites[]{
            {}, highlightedSprite, pressedSprite, disabledSprite};
        auto* const image = dynamic_cast<Image*>(targetGraphic.Get());
        if (image) image->SetOverrideSprite(sprites[index]);
    } else if (transition == Transition::Animation && isNew && IsActiveAndEnabled()) {
        GetSceneObject().SendMessage("Play", TypeOf<ControlState>().enumerators[index].name);
    }
}

void Selectable::Tint(Color tint, float seconds) {
    fade_.Stop();
    if (!targetGraphic) return;
    if (seconds > 0 && IsActiveAndEnabled()) {
        fade_ = StartRoutine(Fade(targetGraphic->Tint(), tint, seconds));
    } else {
        targetGraphic->SetTint(tint);
    }
}

Routine Selectable::Fade(Color from, Color to, float seconds) {
    for (float t = 0; targetGraphic;) {
        t += Time::UnscaledDeltaTime() / seconds;
        targetGraphic->SetTint(t < 1 ? Lerp(from, to, t) : to);
        if (t >= 1) break;
        co_await NextFrame{};
    }
}

}  // namespace tarvo::engine
