// The base of the controls: it knows whether it is hovered, pressed or switched off, and shows that
// on its target graphic.
#pragma once

#include "engine/content/sprite.h"
#include "engine/ui/events/pointer_event.h"
#include "engine/ui/graphic.h"

namespace tarvo::engine {

// Animation calls `Play` on the object's components with the name of the new state.
enum class Transition { None, ColorTint, SpriteSwap, Animation };
enum class ControlState { Normal, Highlighted, Pressed, Disabled };
void Describe(Enum<Transition>& e);
void Describe(Enum<ControlState>& e);

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectionHandler {
public:
    static void Describe(Class<Selectable>& c);

    // Its own switch.
    bool IsInteractable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Active, enabled, interactable, and under no alpha group that forbids interaction.
    bool Reacts() const;
    ControlState State() const;
    void Select();

    // Call after changing a field.
    void RefreshLook() { Show(State(), 0); }

    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnSelectionChanged(bool) override {}

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override { RefreshLook(); }

    Transition transition = Transition::ColorTint;
    // If there is none at creation, the graphic on its own object.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color highlightedColor{0.95f, 0.95f, 0.95f, 1};
    Color pressedColor{0.75f, 0.75f, 0.75f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
    // In real seconds.
    float fadeDuration = 0.1f;
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> disabledSprite;

private:
    void FollowState();
    void Show(ControlState state, float seconds);
    void Tint(Color tint, float seconds);
    Routine Fade(Color from, Color to, float seconds);

    bool interactable_ = true;
    bool hovered_ = false;
    bool pressed_ = false;
    ControlState shown_ = ControlState::Normal;
    RoutineHandle fade_;
};

}  // namespace tarvo::engine
