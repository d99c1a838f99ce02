/*
 * Decides at the start of a drag who gets it, and sends the later steps the same way.
 * EDDragHandler asks its onBeginDrag callback; unless that calls AcceptDrag, the beginning, the
 * steps and the end go to the EDDragReceiver found at enable. The receiver passes each event to a
 * handler on its own object, found on first use and then remembered. TScrollEvent stands apart and
 * only reports the movement at the end of a drag.
 */
#include "framework/ui/controls/drag_hand_over.h"

#include "engine/base/scope_exit.h"
#include "engine/reflect/class.h"

namespace tarvo {

// Searches only while `known` is empty, so a failed search is repeated at the next event. The
// handler interfaces are not components themselves, hence the dynamic_cast to Component, which a
// Ref can hold.
template <class Handler>
Component* EDDragReceiver::FindOnce(Ref<Component>& known) {
    if (!known) known = dynamic_cast<Component*>(GetSceneObject().GetComponent<Handler>());
    return known.Get();
}

template <class Handler>
void EDDragReceiver::Forward(Ref<Component>& known, void (Handler::*handle)(PointerEvent&),
                             PointerEvent& event) {
    // Casts back from the remembered Component to the interface that the method pointer needs.
    auto* const handler = dynamic_cast<Handler*>(FindOnce<Handler>(known));
    // An EDDragHandler on the receiver's own object can be the handler found, and it hands what it
    // does not keep back to this receiver; the flag drops that second call, which would otherwise
    // recurse without end. The handler is tested first, so the flag is not left set when there is
    // none.
    if (!handler || std::exchange(forwarding_, true)) return;
    // Resets the flag even if the handler throws; otherwise every later drag would be dropped.
    const ScopeExit done([this] { forwarding_ = false; });
    (handler->*handle)(event);
}

void EDDragReceiver::Describe(Class<EDDragReceiver>& c) {
    using R = EDDragReceiver;
    // Reading one of these properties runs the same search as an event does, and fills the same
    // memory.
    c.Base<Component>()
        .Summary(
            "Takes the drags that inner components hand over and passes them to the first "
            "component on its own object that handles them, such as the pager around a list.")
        .Property(
            "beginDragHandler",
            [](R& r) { return r.FindOnce<IBeginDragHandler>(r._beginDragHandler); },
            "the component on its object that begins drags, or nil; kept once found")
        .Property(
            "dragHandler", [](R& r) { return r.FindOnce<IDragHandler>(r._dragHandler); },
            "the component on its object that follows drags, or nil; kept once found")
        .Property(
            "endDragHandler", [](R& r) { return r.FindOnce<IEndDragHandler>(r._endDragHandler); },
            "the component on its object that ends drags, or nil; kept once found")
        .Method("OnBeginDrag", &R::OnBeginDrag,
                "passes the beginning of a drag on, given the pointer's event; without a handler "
                "it is dropped")
        .Method("OnDrag", &R::OnDrag, "passes a step of a drag on, given the pointer's event")
        .Method("OnEndDrag", &R::OnEndDrag,
                "passes the end of a drag on, given the pointer's event");
}

void EDDragReceiver::OnBeginDrag(PointerEvent& event) {
    // The method pointer determines Handler, so each of the three events has its own search and
    // its own Ref, which must match. They may end up at three different components.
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
        .Summary(
            "Asks a script, when a drag begins, whether to keep it; a drag it does not keep goes "
            "to "
            "the EDDragReceiver on its object or above, found at every enable.")
        .Callback("onBeginDrag", &EDDragHandler::onBeginDrag,
                  "runs when a drag begins, given (event, unit direction from the press in screen "
                  "terms); calling AcceptDrag in it keeps the drag")
        .Callback("onDrag", &EDDragHandler::onDrag,
                  "runs with the pointer's event at each step of a drag that was kept")
        .Callback("onEndDrag", &EDDragHandler::onEndDrag,
                  "runs with the pointer's event at the end of a drag that was kept")
        .Method("AcceptDrag", &EDDragHandler::AcceptDrag,
                "keeps the drag that is beginning; for onBeginDrag to call")
        .Method("OnPointerDown", &EDDragHandler::OnPointerDown,
                "notes where the press was, as the pointer does, given its event")
        .Method("OnBeginDrag", &EDDragHandler::OnBeginDrag,
                "begins a drag as the pointer does, given its event")
        .Method("OnDrag", &EDDragHandler::OnDrag,
                "a step of a drag as the pointer makes it, given its event")
        .Method("OnEndDrag", &EDDragHandler::OnEndDrag,
                "ends a drag as the pointer does, given its event");
}

void EDDragHandler::OnEnable() {
    // Searched again at each enable, so an object moved under another parent while disabled finds
    // the receiver there. With none, drags that are not kept go nowhere.
    receiver = GetSceneObject().GetComponentInParent<EDDragReceiver>();
}

void EDDragHandler::OnBeginDrag(PointerEvent& event) {
    // Cleared before the script is asked, so that an earlier drag's answer does not count. The
    // answer then holds until the next beginning.
    isAcceptDrag = false;
    // Relies on OnPointerDown having noted startPos. A press at (100, 100) that has moved to (100,
    // 130) gives (0, 1), by which a script can tell a vertical drag from a horizontal one.
    onBeginDrag(event, Normalized(event.position - startPos));
    if (!isAcceptDrag && receiver) receiver->OnBeginDrag(event);
}

void EDDragHandler::OnDrag(PointerEvent& event) {
    // A kept drag does not reach the receiver at all, whose handler has not seen its beginning
    // either.
    if (isAcceptDrag) return onDrag(event);
    if (receiver) receiver->OnDrag(event);
}

void EDDragHandler::OnEndDrag(PointerEvent& event) {
    if (isAcceptDrag) return onEndDrag(event);
    if (receiver) receiver->OnEndDrag(event);
}

void TScrollEvent::Describe(Class<TScrollEvent>& c) {
    // Nothing is summed over the drag: the callback gets the delta of the ending event alone.
    // Clearing it at destruction also lets go of whatever the callback holds.
    c.Base<Component>()
        .Summary("Reports the pointer's last movement when a drag on its object ends.")
        .Callback("onEndDrag", &TScrollEvent::onEndDrag,
                  "runs when a drag ends, given the pointer's last movement in screen pixels")
        .Method("OnEndDrag", &TScrollEvent::OnEndDrag,
                "ends a drag as the pointer does, given its event")
        .Method("OnDestroy", &TScrollEvent::OnDestroy, kOutlivesObject,
                "clears onEndDrag, as destruction does");
}

}  // namespace tarvo
