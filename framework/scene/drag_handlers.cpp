#include "framework/scene/drag_handlers.h"

#include "engine/reflect/class.h"
#include "engine/scene/app.h"
#include "engine/tween/tweens.h"
#include "engine/ui/screen_space.h"

namespace tarvo {

void DragHandler::Describe(Class<DragHandler>& c) {
    using Self = DragHandler;
    c.Base<Component>()
        .Callback("onPointerDown", &Self::onPointerDown)
        .Callback("onDrag", &Self::onDrag)
        .Callback("onEndDrag", &Self::onEndDrag)
        .Callback("onBeginDrag", &Self::onBeginDrag)
        .Callback("onClick", &Self::onClick)
        .Field("useDragThreshold", &Self::useDragThreshold)
        .Method("OnDrag", &Self::OnDrag)
        .Method("OnPointerDown", &Self::OnPointerDown)
        .Method("OnPointerUp", &Self::OnPointerUp)
        .Method("OnPointerClick", &Self::OnPointerClick)
        .Method("OnEndDrag", &Self::OnEndDrag)
        .Method("OnBeginDrag", &Self::OnBeginDrag)
        .Method("OnInitializePotentialDrag", &Self::OnInitializePotentialDrag);
}

void DragHandler::OnPointerDown(PointerEvent& event) {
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
    if (!onDrag || !isHand) return;
    onDrag(event);
    isDrag = true;
}

void GameObjectDragHandler::Describe(Class<GameObjectDragHandler>& c) {
    using Self = GameObjectDragHandler;
    c.Base<Component>()
        .Callback("onBeginDrag", &Self::onBeginDrag)
        .Callback("onEndDrag", &Self::onEndDrag)
        .Callback("onPosChanged", &Self::onPosChanged)
        .Method("OnBeginDrag", &Self::OnBeginDrag)
        .Method("OnDrag", &Self::OnDrag)
        .Method("OnEndDrag", &Self::OnEndDrag)
        .Method("OnPointerDown", &Self::OnPointerDown)
        .Method("OnPointerUp", &Self::OnPointerUp)
        .Method("OnPointerExit", &Self::OnPointerExit);
}

void GameObjectDragHandler::OnBeginDrag(PointerEvent& event) {
    onBeginDrag();
    startRtPos = GetTransform().AnchoredPosition();
    startMousePos = InParent(event.position);
}

void GameObjectDragHandler::OnDrag(PointerEvent& event) {
    SetMapPos(startRtPos + InParent(event.position) - startMousePos);
}

Vector2 GameObjectDragHandler::SetMapPos(Vector2 pos) {
    const Vector2 low = InParent(Vector2(0));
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
    return ScreenPointToLocal(*parent, screenPoint, canvas->GetCamera()).value_or(Vector2(0));
}

void GestureRecognizer::Describe(Class<GestureRecognizer>& c) {
    using Self = GestureRecognizer;
    c.Base<Component>()
        .Field("DragStart", &Self::DragStart)
        .Callback("ViewDisappear", &Self::ViewDisappear)
        .Field("backRt", &Self::backRt)
        .Method("OnDrag", &Self::OnDrag)
        .Method("OnPointerDown", &Self::OnPointerDown)
        .Method("OnPointerUp", &Self::OnPointerUp);
}

void GestureRecognizer::OnPointerDown(PointerEvent& event) {
    if (event.position.x <= DragStart * Screen::Width()) isHand = true;
}

void GestureRecognizer::OnDrag(PointerEvent& event) {
    if (!isHand || !backRt) return;
    const float x = GetTransform().AnchoredPosition().x + event.delta.x;
    GetTransform().SetAnchoredPosition({Clamp<float>(x, 0, resolutionWidth), tempVector.y});
    MovePageBehind();
}

void GestureRecognizer::OnPointerUp(PointerEvent& event) {
    constexpr float kFlickPixels = 5;
    constexpr float kSecondsPerUnit = 0.4f / resolutionWidth;
    if (!std::exchange(isHand, false) || !backRt) return;

    const float x = GetTransform().AnchoredPosition().x;
    const bool leaves = x > resolutionWidth / 2 || event.delta.x > kFlickPixels;
    const float target = leaves ? resolutionWidth : 0;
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
    if (backRt) backRt->SetAnchoredPosition({(x - resolutionWidth) / 4, tempVector.y});
}

}  // namespace tarvo
