// Reports what the pointer does over its element, and repeats while a button is held down.
#pragma once

#include "engine/reflect/script_event.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/events/wired_event.h"
#include "framework/core/prelude.h"

namespace tarvo {

// `onLongClick` as scripts see it. Its listeners get the number of the repeat, from 1, or 0 for a
// press that ended before the first.
struct OnLongClickEvent final : ScriptEvent {
    explicit OnLongClickEvent(const ScriptEvent& view) : ScriptEvent(view) {}
    static void Describe(Class<OnLongClickEvent>& c);
};

class PointerHandler : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerExitHandler,
                       public IPointerEnterHandler,
                       public IPointerClickHandler {
public:
    static void Describe(Class<PointerHandler>& c);

    // Stops the repeats without an event.
    void CancelLongClick() { isClickDown = false; }

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;
    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerClick(PointerEvent&) override { onPointerClick(); }

    void OnUpdate() override;
    void OnDisable() override;

    WiredEvent<int> m_OnLongClick;
    WiredEvent<> m_OnLongClickCancel;
    Ref<Button> longClickButton;
    float intervalTime = 0.2f;
    bool isMouseStay = false;
    // The press then ends wherever the pointer lifts, and not when it leaves the element.
    bool useGlobalMouseUp = false;
    Action<> onPointerClick;
    Action<Vector3> onPointerDown;
    Action<SceneObject&> onPointerUp;
    Action<SceneObject&> onPointerEnter;
    Action<SceneObject&> onPointerExit;

private:
    bool IsButtonUsable() const;
    Vector3 WorldPointOf(const PointerEvent& event);
    void FinishLongClick();
    void ForgetLongClick();

    bool isClickDown = false;
    double startTime = 0;
    int onClickCount = 0;
    Ref<Camera> camera;
};

}  // namespace tarvo
