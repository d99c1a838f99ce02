// How a drag that an inner component does not want reaches an outer one, as from a vertical list to
// the pager around it.
#pragma once

#include "engine/ui/events/pointer_event.h"
#include "framework/core/prelude.h"

namespace tarvo {

// Passes what it is handed to the first component of its own object that handles it.
class EDDragReceiver : public Component {
public:
    static void Describe(Class<EDDragReceiver>& c);

    void OnBeginDrag(PointerEvent& event);
    virtual void OnDrag(PointerEvent& event);
    void OnEndDrag(PointerEvent& event);

private:
    template <class Handler>
    Component* FindOnce(Ref<Component>& known);
    template <class Handler>
    void Forward(Ref<Component>& known, void (Handler::*handle)(PointerEvent&),
                 PointerEvent& event);

    Ref<Component> _beginDragHandler;
    Ref<Component> _dragHandler;
    Ref<Component> _endDragHandler;
    // The handler may be the very component that has just handed the event over.
    bool forwarding_ = false;
};

// Asks a script, when a drag begins, whether to keep it or to hand it to the receiver above.
class EDDragHandler final : public Component,
                            public IPointerDownHandler,
                            public IBeginDragHandler,
                            public IDragHandler,
                            public IEndDragHandler {
public:
    static void Describe(Class<EDDragHandler>& c);

    // For `onBeginDrag` to call.
    void AcceptDrag() { isAcceptDrag = true; }

    void OnPointerDown(PointerEvent& event) override { startPos = event.position; }
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    void OnEnable() override;

    // Also gets the direction from the press, as a unit vector.
    Action<PointerEvent&, Vector2> onBeginDrag;
    Action<PointerEvent&> onDrag;
    Action<PointerEvent&> onEndDrag;

private:
    Ref<EDDragReceiver> receiver;
    bool isAcceptDrag = false;
    Vector2 startPos;
};

// Reports the pointer's last movement, in screen pixels, when a drag ends.
class TScrollEvent final : public Component, public IEndDragHandler {
public:
    static void Describe(Class<TScrollEvent>& c);

    void OnEndDrag(PointerEvent& event) override { onEndDrag(event.delta); }
    void OnDestroy() override { onEndDrag = nullptr; }

    Action<Vector2> onEndDrag;
};

}  // namespace tarvo
