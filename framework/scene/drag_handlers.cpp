/*
 * Turns pointer events into three separate behaviours that share no state. DragHandler passes
 * events on to script callbacks and tells clicks from drags. GameObjectDragHandler moves its
 * element with the pointer, held within the screen. GestureRecognizer lets a page follow a swipe
 * that began near the left edge and, at the release, has a tween finish the slide one way or the
 * other.
 */
#include "framework/scene/drag_handlers.h"

#include "engine/reflect/class.h"
#include "engine/scene/app.h"
#include "engine/tween/tweens.h"
#include "engine/ui/screen_space.h"

namespace tarvo {

void DragHandler::Describe(Class<DragHandler>& c) {
    using Self = DragHandler;
    c.Base<Component>()
        .Summary("Hands its object's presses, drags and clicks to scripts.")
        .Callback("onPointerDown", &Self::onPointerDown,
                  "runs at a press, given the pointer's event")
        .Callback("onDrag", &Self::onDrag,
                  "runs at each drag step while pressed, given the pointer's event; once it has, "
                  "the release is no click")
        .Callback("onEndDrag", &Self::onEndDrag, "runs when a drag ends, given the pointer's event")
        .Callback("onBeginDrag", &Self::onBeginDrag,
                  "runs when a drag begins, given the pointer's event")
        .Callback("onClick", &Self::onClick, "runs at a click that no drag step came before")
        .Field("useDragThreshold", &Self::useDragThreshold,
               "whether a drag waits for the event system's threshold; false begins it with the "
               "first movement")
        .Method("OnDrag", &Self::OnDrag, "acts as a drag step would, given the pointer's event")
        .Method("OnPointerDown", &Self::OnPointerDown,
                "counts the object as pressed and not dragged, then runs onPointerDown with the "
                "pointer's event; for a script that hands on events from elsewhere")
        .Method("OnPointerUp", &Self::OnPointerUp,
                "counts the object as no longer pressed, so that drag steps stop reaching onDrag")
        .Method("OnPointerClick", &Self::OnPointerClick,
                "runs onClick, unless a drag step came since the press")
        .Method("OnEndDrag", &Self::OnEndDrag, "runs onEndDrag with the pointer's event")
        .Method("OnBeginDrag", &Self::OnBeginDrag, "runs onBeginDrag with the pointer's event")
        .Method("OnInitializePotentialDrag", &Self::OnInitializePotentialDrag,
                "applies useDragThreshold to the pointer's event at a press");
}

void DragHandler::OnPointerDown(PointerEvent& event) {
    // Both flags are set before the callback, so a handler that feeds in a drag step already
    // counts as pressed. A press is the one place where isDrag is cleared; OnPointerUp leaves it
    // alone, so that a click reported after the release can still tell that a drag came before it.
    isHand = true;
    isDrag = false;
    onPointerDown(event);
}

void DragHandler::OnPointerClick(PointerEvent&) {
    if (!isDrag) onClick();
}

void DragHandler::OnInitializePotentialDrag(PointerEvent& event) {
    event.useDragThreshold = useDragThreshold;
}

void DragHandler::OnDrag(PointerEvent& event) {
    // Without an onDrag callback isDrag stays false, so an object that listens for clicks alone
    // still gets its click when the pointer slid a little.
    if (!onDrag || !isHand) return;
    onDrag(event);
    isDrag = true;
}

void GameObjectDragHandler::Describe(Class<GameObjectDragHandler>& c) {
    using Self = GameObjectDragHandler;
    c.Base<Component>()
        .Summary(
            "Lets the player drag its UI object about inside its parent, never off the screen.")
        .Callback("onBeginDrag", &Self::onBeginDrag, "runs when a drag begins")
        .Callback("onEndDrag", &Self::onEndDrag, "runs when a drag ends")
        .Callback("onPosChanged", &Self::onPosChanged, "runs after every move of the object")
        .Method("OnBeginDrag", &Self::OnBeginDrag,
                "acts as the start of a drag would, given the pointer's event")
        .Method("OnDrag", &Self::OnDrag,
                "moves the object by as much as the pointer's event has moved since the drag "
                "began, kept on the screen, then runs onPosChanged")
        .Method("OnEndDrag", &Self::OnEndDrag, "runs onEndDrag; the object stays where it is")
        .Method("OnPointerDown", &Self::OnPointerDown,
                "does nothing: it makes the object the target of the press")
        .Method("OnPointerUp", &Self::OnPointerUp, "does nothing")
        .Method("OnPointerExit", &Self::OnPointerExit, "does nothing");
}

void GameObjectDragHandler::OnBeginDrag(PointerEvent& event) {
    // The callback comes before the two start points are read, so a handler that moves the element
    // here sets where the drag starts from.
    onBeginDrag();
    startRtPos = GetTransform().AnchoredPosition();
    startMousePos = InParent(event.position);
}

void GameObjectDragHandler::OnDrag(PointerEvent& event) {
    // Measured from the start of the drag instead of adding up steps: an element at (100, 50),
    // grabbed at (120, 60) with the pointer now at (150, 40), goes to (130, 30). If the pointer
    // runs past the edge and comes back, the element is again held at the point where it was
    // grabbed.
    SetMapPos(startRtPos + InParent(event.position) - startMousePos);
}

// Clamps the position to the screen's corners as seen from the parent, worked out anew in each
// call, and returns what was really set. onPosChanged runs even if nothing moved, also for the
// call from OnStart.
Vector2 GameObjectDragHandler::SetMapPos(Vector2 pos) {
    const Vector2 low = InParent(Vector2(0));
    // The element's own size is taken off so that its far edge, not its pivot, stops at the
    // screen's edge. If the screen ends at 375 in the parent and the element is 100 wide, x stops
    // at 275.
    const Vector2 high = InParent(Screen::Size()) - GetTransform().GetRect().Size();
    pos = {Clamp(pos.x, low.x, high.x), Clamp(pos.y, low.y, high.y)};
    GetTransform().SetAnchoredPosition(pos);
    onPosChanged();
    return pos;
}

Vector2 GameObjectDragHandler::InParent(Vector2 screenPoint) const {
    Canvas* const canvas = GetSceneObject().GetComponentInParent<Canvas>(true);
    const Transform* const parent = GetTransform().Parent();
    if (!canvas || !parent) throw Error("GameObjectDragHandler on " + Name() + " has no canvas");
    // A screen point that cannot be converted counts as the parent's origin.
    return ScreenPointToLocal(*parent, screenPoint, canvas->GetCamera()).value_or(Vector2(0));
}

void GestureRecognizer::Describe(Class<GestureRecognizer>& c) {
    using Self = GestureRecognizer;
    c.Base<Component>()
        .Summary("A swipe from the left edge that slides its page away, the page behind following.")
        .Field("DragStart", &Self::DragStart,
               "the share of the screen's width, from the left edge, in which a swipe may start")
        .Callback("ViewDisappear", &Self::ViewDisappear,
                  "runs when the page has slid all the way out")
        .Field("backRt", &Self::backRt,
               "the page behind, which moves a quarter as far; without it nothing slides")
        .Method("OnDrag", &Self::OnDrag, "acts as a drag step would, given the pointer's event")
        .Method("OnPointerDown", &Self::OnPointerDown,
                "starts a swipe if the pointer's event lies within DragStart of the left edge")
        .Method("OnPointerUp", &Self::OnPointerUp,
                "acts as a release would: past half way or flicked, the page slides out, else "
                "back");
}

void GestureRecognizer::OnPointerDown(PointerEvent& event) {
    // With DragStart 0.1 on a screen 1080 pixels wide, a press at x 108 or less starts a swipe. A
    // press further in changes nothing here, and OnDrag then ignores its steps.
    if (event.position.x <= DragStart * Screen::Width()) isHand = true;
}

void GestureRecognizer::OnDrag(PointerEvent& event) {
    if (!isHand || !backRt) return;
    const float x = GetTransform().AnchoredPosition().x + event.delta.x;
    // The page moves between 0, its resting place, and 750, fully out. Its y is the one OnStart
    // recorded, so a swipe cannot shift it up or down.
    GetTransform().SetAnchoredPosition({Clamp<float>(x, 0, resolutionWidth), tempVector.y});
    MovePageBehind();
}

void GestureRecognizer::OnPointerUp(PointerEvent& event) {
    constexpr float kFlickPixels = 5;
    constexpr float kSecondsPerUnit = 0.4f / resolutionWidth;
    // The exchange comes first in the condition, so the press is ended even when there is no page
    // behind.
    if (!std::exchange(isHand, false) || !backRt) return;

    const float x = GetTransform().AnchoredPosition().x;
    // The page leaves if it is past 375 or if the last step moved right by more than 5. The time
    // is in proportion to the way left, 0.4 seconds for all 750: released at 450, it has 300 to go
    // and takes 0.16 seconds; released at 300 without a flick, it returns in the same time.
    const bool leaves = x > resolutionWidth / 2 || event.delta.x > kFlickPixels;
    const float target = leaves ? resolutionWidth : 0;
    // The tween's callbacks may run after this component is destroyed, so they hold a Ref and test
    // it before each use.
    const Ref<GestureRecognizer> self = this;
    Tweens::To(GetSceneObject(), TweenProperty::LocalX, Vector4(target),
               std::abs(target - x) * kSecondsPerUnit)
        .OnUpdate([self](float) {
            if (self) self->MovePageBehind();
        })
        .OnComplete([self, leaves] {
            if (self && leaves) self->ViewDisappear();
        });
}

void GestureRecognizer::MovePageBehind() {
    const float x = GetTransform().AnchoredPosition().x;
    // The page behind trails at a quarter of the distance: with the front page at 0 it stands at
    // -187.5, at 375 it stands at -93.75, and at 750 it has arrived at 0. backRt is tested again
    // because it may vanish while the tween runs.
    if (backRt) backRt->SetAnchoredPosition({(x - resolutionWidth) / 4, tempVector.y});
}

}  // namespace tarvo
