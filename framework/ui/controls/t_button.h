// The kit's button, which has a caption and tells its feedback components of its state, and the
// button that the player can drag around the screen.
#pragma once

#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "framework/ui/text/t_text.h"

namespace tarvo {

class TButton : public Button {
public:
    static void Describe(Class<TButton>& c);

    // Empty without a label.
    std::string GetText() const;
    void SetText(std::string_view text);

    // Unlike the base button's, this one notifies.
    void SetInteractable(bool interactable);
    // A mark that the button leaves to its listeners to show.
    bool HasWarning() const { return warning_; }
    void SetWarning(bool warning);

    void OnDestroy() override;

    Ref<TText> label;
    Event<bool> interactableChanged;
    Event<bool> warningChanged;

private:
    bool warning_ = false;
};

// It stays inside an area of its canvas's size, centred on its parent.
class THoverButton final : public TButton,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
public:
    static void Describe(Class<THoverButton>& c);

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent&) override { isDraging = true; }
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent&) override { isDraging = false; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;
    void OnUpdate() override;

    // Every frame, for each finger on the pressed button: from 0 to 1, which it reaches at 80 % of
    // the greatest pressure that the device measures.
    Action<float> pressureChange;
    // When it is enabled, released or left.
    Action<> restoreEvent;

private:
    void Restore();

    Ref<Canvas> canvas;
    bool isDraging = false;
    bool isPressed = false;
};

}  // namespace tarvo
