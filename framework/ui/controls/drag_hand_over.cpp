#include "framework/ui/controls/drag_hand_over.h"

#include "engine/base/scope_exit.h"
#include "engine/reflect/class.h"

namespace tarvo {

template <class Handler>
Component* EDDragReceiver::FindOnce(Ref<Component>& known) {
    if (!known) known = dynamic_cast<Component*>(GetSceneObject().GetComponent<Handler>());
    return known.Get();
}

template <class Handler>
void EDDragReceiver::Forward(Ref<Component>& known, void (Handler::*handle)(PointerEvent&),
                             PointerEvent& event) {
    auto* const handler = dynamic_cast<Handler*>(FindOnce<Handler>(known));
    if (!handler || std::exchange(forwarding_, true)) return;
    const ScopeExit done([this] { forwarding_ = false; });
    (handler->*handle)(event);
}

void EDDragReceiver::Describe(Class<EDDragReceiver>& c) {
    using R = EDDragReceiver;
    c.Base<Component>()
        .Property("beginDragHandler",
                  [](R& r) { return r.FindOnce<IBeginDragHandler>(r._beginDragHandler); })
        .Property("dragHandler", [](R& r) { return r.FindOnce<IDragHandler>(r._dragHandler); })
        .Property("endDragHandler",
                  [](R& r) { return r.FindOnce<IEndDragHandler>(r._endDragHandler); })
        .Method("OnBeginDrag", &R::OnBeginDrag)
        .Method("OnDrag", &R::OnDrag)
        .Method("OnEndDrag", &R::OnEndDrag);
}

void EDDragReceiver::OnBeginDrag(PointerEvent& event) {
    Forward(_beginDragHandler, &IBeginDragHandler::OnBeginDrag, event);
}

void EDDragReceiver::OnDrag(PointerEvent& event) {
    Forward(_dragHandler, &IDragHandler::OnDrag, event);
}

void EDDragReceiver::OnEndDrag(PointerEvent& event) {
    Forward(_endDragHandler, &IEndDragHandler::OnEndDrag, event);
}

void EDDragHandler::Describe(Class<EDDragHandler>& c) {
    c.Base<Component>()
        .Callback("onBeginDrag", &EDDragHandler::onBeginDrag)
        .Callback("onDrag", &EDDragHandler::onDrag)
        .Callback("onEndDrag", &EDDragHandler::onEndDrag)
        .Method("AcceptDrag", &EDDragHandler::AcceptDrag)
        .Method("OnPointerDown", &EDDragHandler::OnPointerDown)
        .Method("OnBeginDrag", &EDDragHandler::OnBeginDrag)
        .Method("OnDrag", &EDDragHandler::OnDrag)
        .Method("OnEndDrag", &EDDragHandler::OnEndDrag);
}

void EDDragHandler::OnEnable() {
    receiver = GetSceneObject().GetComponentInParent<EDDragReceiver>();
}

void EDDragHandler::OnBeginDrag(PointerEvent& event) {
    isAcceptDrag = false;
    onBeginDrag(event, Normalized(event.position - startPos));
    if (!isAcceptDrag && receiver) receiver->OnBeginDrag(event);
}

void EDDragHandler::OnDrag(PointerEvent& event) {
    if (isAcceptDrag) return onDrag(event);
    if (receiver) receiver->OnDrag(event);
}

void EDDragHandler::OnEndDrag(PointerEvent& event) {
    if (isAcceptDrag) return onEndDrag(event);
    if (receiver) receiver->OnEndDrag(event);
}

void TScrollEvent::Describe(Class<TScrollEvent>& c) {
    c.Base<Component>()
        .Callback("onEndDrag", &TScrollEvent::onEndDrag)
        .Method("OnEndDrag", &TScrollEvent::OnEndDrag)
        .Method("OnDestroy", &TScrollEvent::OnDestroy, kOutlivesObject);
}

}  // namespace tarvo
