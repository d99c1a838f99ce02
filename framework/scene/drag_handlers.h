// Components that report drags to scripts, or follow them.
#pragma once

#include "engine/ui/canvas.h"
#include "engine/ui/events/pointer_event.h"
#include "framework/core/prelude.h"

namespace tarvo {

// Forwards presses, drags, and the clicks that no reported drag came before.
class DragHandler : public Component,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IPointerClickHandler,
                    public IPotentialDragHandler,
                    public IBeginDragHandler,
                    public IDragHandler,
                    public IEndDragHandler {
public:
    static void Describe(Class<DragHandler>& c);

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent&) override { isHand = false; }
    void OnPointerClick(PointerEvent& event) override;
    void OnInitializePotentialDrag(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override { onBeginDrag(event); }
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override { onEndDrag(event); }

    Action<PointerEvent&> onPointerDown;
    Action<PointerEvent&> onDrag;
    Action<PointerEvent&> onEndDrag;
    Action<PointerEvent&> onBeginDrag;
    Action<> onClick;
    bool useDragThreshold = true;

private:
    bool isHand = false;
    bool isDrag = false;
};

// Lets its element be dragged about its parent, but not off the screen. The element's pivot is
// taken to be its bottom left corner.
class GameObjectDragHandler final : public Component,
                                    public IPointerDownHandler,
                                    public IPointerUpHandler,
                                    public IPointerExitHandler,
                                    public IBeginDragHandler,
                                    public IDragHandler,
                                    public IEndDragHandler {
public:
    static void Describe(Class<GameObjectDragHandler>& c);

    // These make the element the target of a press.
    void OnPointerDown(PointerEvent&) override {}
    void OnPointerUp(PointerEvent&) override {}
    void OnPointerExit(PointerEvent&) override {}
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent&) override { onEndDrag(); }

    void OnStart() override { SetMapPos(GetTransform().AnchoredPosition()); }

    Action<> onBeginDrag;
    Action<> onEndDrag;
    Action<> onPosChanged;

private:
    Vector2 SetMapPos(Vector2 pos);
    Vector2 InParent(Vector2 screenPoint) const;

    Vector2 startRtPos{0};
    Vector2 startMousePos{0};
};

// A swipe from the left edge slides its page away, and the page behind it in.
class GestureRecognizer final : public Component,
                                public IPointerDownHandler,
                                public IPointerUpHandler,
                                public IDragHandler {
public:
    static void Describe(Class<GestureRecognizer>& c);

    void OnPointerDown(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;

    void OnStart() override { tempVector.y = GetTransform().AnchoredPosition().y; }

    // The share of the screen's width in which a swipe may start.
    float DragStart = 0.1f;
    Action<> ViewDisappear;
    Ref<Transform> backRt;

private:
    // How far the page travels.
    static constexpr int resolutionWidth = 750;

    void MovePageBehind();

    bool isHand = false;
    // Its y is where the page rests.
    Vector2 tempVector{0};
};

}  // namespace tarvo
