// Turns drags into an offset along one axis: it resists and springs back at the ends, glides after
// a flick, eases to a position and offers pull to refresh. It draws nothing; a subclass lays its
// content out in UpdateCurrentPos.
//
// `currentPos` is 0 at the start of the content and negative towards its end. Distances along the
// content are doubles: a float has no fractions left at the far end of a long list.
#pragma once

#include "framework/ui/controls/drag_hand_over.h"

namespace tarvo {

class TScroller : public Component,
                  public IPotentialDragHandler,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler {
public:
    static void Describe(Class<TScroller>& c);

    virtual void SetContentSize(double size);
    // Within the resting range; at once unless `time` is above 0. Ignored during a refresh.
    void ScrollToPos(double pos, float time);
    // After every change of `currentPos`.
    virtual void UpdateCurrentPos() {}

    void AcceptDrag() { isAcceptDrag = true; }
    // Ends a refresh. It moves nothing.
    void FinishDragTop() { isTopLoading = false; }
    EDDragReceiver* Receiver();

    // Along the axis; the inverse ones are across it, which in a horizontal scroller is downwards.
    int GetFlag() const { return isVertical ? 1 : -1; }
    float GetVectorSize(Vector2 v) const { return isVertical ? v.y : v.x; }
    float GetRectSize(Rect rect) const { return std::abs(GetVectorSize(rect.Size())); }
    float InverseGetRectSize(Rect rect) const {
        return std::abs(isVertical ? rect.width : rect.height);
    }
    Vector2 SetVectorSize(Vector2 v, float h) const {
        return isVertical ? Vector2(v.x, h) : Vector2(h, v.y);
    }
    Vector2 InverseSetVectorSize(Vector2 v, float h) const {
        return isVertical ? Vector2(h, v.y) : Vector2(v.x, -h);
    }

    void OnInitializePotentialDrag(PointerEvent& event) final { startPos = ScreenToLocal(event); }
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override { EndDrag(&event); }

    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnRectChanged() override { _isInit = false; }

    bool isLock = false;
    bool isVertical = true;
    // No overshoot while dragging.
    bool isClamp = false;
    // Hands drags across the axis to the receiver above.
    bool isBubbleDragEvent = false;
    float dragSpeed = 1;
    // Shown while the content is pulled far enough past its start for a release to refresh.
    Ref<SceneObject> topLoading;
    Action<> dealDragTopHandler;
    Action<PointerEvent&> beginDragHandler;
    Action<PointerEvent*> endDragHandler;

    double currentPos = 0;
    // The viewport's length.
    float maskSize = 0;

private:
    enum class Motion { None, Easing, Gliding };

    // Without an event there is no glide.
    void EndDrag(PointerEvent* event);
    bool IsHandedOver() const { return isBubbleDragEvent && !isAcceptDrag; }
    Vector2 ScreenToLocal(const PointerEvent& event) const;
    double Resistance(float movement) const;
    double Resting(double pos) const;
    void Measure();
    void Ease();
    void Glide();

    double totalSize = 100;
    // The scrollable length, and the elastic one beyond each end.
    double addMaskSize = 0;
    float tweenSize = 20;
    bool _isInit = false;
    float prevMaskSize = -1;

    Ref<EDDragReceiver> receiver;
    bool isTopLoading = false;
    bool isStartDrag = false;
    bool isAcceptDrag = false;
    Vector2 startPos;
    Vector2 dragStartPos;

    Motion motion_ = Motion::None;
    double tweenStartTime = 0;
    float tweenTotalTime = 0;
    double toPos = 0;
    // Units a second, never negative, and its direction along `currentPos`.
    float speed = 0;
    float dir = 1;
};

}  // namespace tarvo
