// Makes a large UI rectangle a map that pans, flicks and pinches inside its bounds.
//
// A screen point is in pixels, a canvas point in the canvas's space, and a map point in the map's
// own, unscaled space. The map's position is its anchored position.
#pragma once

#include "engine/scene/animation_curve.h"
#include "engine/ui/canvas.h"
#include "engine/ui/events/pointer_event.h"
#include "framework/core/prelude.h"

namespace tarvo {

enum class InputStatus { None, Down, Move, Tween, Scale, Back, Goto, Focus, GotoClick };
void Describe(Enum<InputStatus>& e);

class MapInputManager final : public Component,
                              public IPointerDownHandler,
                              public IPointerUpHandler,
                              public IPointerExitHandler,
                              public IBeginDragHandler,
                              public IDragHandler,
                              public IEndDragHandler {
public:
    static void Describe(Class<MapInputManager>& c);

    // Finds the canvas. Until there is one, whatever would move the map is an Error.
    void Init();
    // Every move goes through here. Gives the position that the bounds allowed.
    Vector2 SafeSetMapPos(Vector2 pos);
    void SetDragable(bool able) { lockX = lockY = !able; }
    void SetGotoFinish(Action<> action) { onGotoFinish = std::move(action); }

    // These two bring a map point to the centre of the screen: at once, and along `moveCurve`.
    void MoveTo(Vector2 pos) { SafeSetMapPos(PositionThatCenters(pos)); }
    void Goto(Vector2 pos, float factor);
    // After a timed move the map stays pinned until something else takes over.
    void FocusTo(Vector2 screenpos, float tweenTime);
    // Zooms to a map point in 1 / factor seconds, and back out.
    void GotoClick(Vector3 pos, float tarScale, int factor);
    void BackFromClick(float tarScale);

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

    void OnCreate() override { Init(); }
    void OnEnable() override { curInputStatus = InputStatus::None; }
    void OnUpdate() override;
    void OnLateUpdate() override { lateCallback(); }

    Action<> onMapChange;
    Ref<Canvas> canvas;
    // How far the map must reach past the canvas's edges at rest.
    Vector2 padding{1, 1};
    // Insets at the top (x) and the bottom (y).
    Vector2 offset{0};
    // Where the scale comes to rest.
    Vector2 scaleRange{1, 5};
    // The hard limits of the scale, and the rate at which it springs back to rest.
    Vector3 scaleRangeForTween{1, 5, 3};
    float dragThreshold = 5;
    Action<Vector2> onClickEvent;
    Action<Vector2> onHold;
    // Never called.
    Action<Vector2> onHoldCancel;
    Action<> onBeginDrag;
    Action<> onEndDrag;
    Action<> lateCallback;
    Action<> onGotoFinish;
    bool lockX = false;
    bool lockY = false;
    bool lockScale = false;
    bool touchEnable = true;
    InputStatus curInputStatus = InputStatus::None;
    float currentScale = 1;
    AnimationCurve moveCurve = AnimationCurve::Smooth();
    // The content's edges, in map units.
    Vector3 topB{0, 100, 0};
    Vector3 bottomB{0, -100, 0};
    Vector3 leftB{-100, 0, 0};
    Vector3 rightB{100, 0, 0};

private:
    struct Limits {
        Vector2 min;
        Vector2 max;
    };

    void RequireCanvas() const;
    Vector2 CanvasSize() const;
    Limits LimitsWith(Vector2 margin) const;
    Vector2 GetSafeMapPaddingPos(Vector2 pos, Vector2 margin) const;
    glm::bvec2 IsOverlapEdge(Vector2 pos) const;
    Vector2 ScreenPosToCanvasPos(Vector2 point) const;
    Vector2 ScreenPosToMapPos(Vector2 point) const;
    Vector2 PositionThatCenters(Vector2 mapPoint) const;
    void ScaleWithPosition(Vector2 screenPoint, float scale);

    void Grab(InputStatus status, Vector2 screenPoint);
    void SpringBackFrom(Vector2 pos);
    void AimZoom(Vector3 endPos, float endScale);
    void BeginZoom(float seconds);

    void TouchInput();
    // False in the frame in which the map comes to a stop.
    bool StepInertia();
    void StepBack();
    void StepGoto();
    void StepFocus();
    void StepZoom();
    void StepScaleSpring();

    Ref<Transform> rt;
    Ref<Transform> canvasRt;
    Vector2 moveSpeed{0};
    Vector2 moveDir{0};
    float moveSpeedV = 0;
    float moveAcc = 4000;
    Vector2 startRtPos{0};
    Vector2 startMousePos{0};
    Vector2 prevMousePos{0};
    float screenSize = 0;
    Vector2 overPadding{0};
    double paddingBackTime = 0;
    Vector2 gotoStartRtPos{0};
    Vector2 gotoEndRtPos{0};
    float gotoLerp = 0;
    float gotoLerpTotal = 0;
    Vector2 lastScaleCenterPos{0};
    Vector3 gotoStartPos{0};
    Vector3 gotoEndPos{0};
    float gotoStartScale = 0;
    float gotoEndScale = 0;
    float touchStartDistance = -1;
    Vector2 startScaleFocusPos{0};
    float touchStartScale = 0;
    double focusStartTm = 0;
    float tweenTm = 0;
};

}  // namespace tarvo
