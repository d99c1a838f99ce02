// Invisible areas: one that takes touches inside a quadrilateral only, and one that reports swipes.
#pragma once

#include "engine/ui/events/pointer_event.h"
#include "framework/ui/graphics/kit_graphics.h"

namespace tarvo {

class VantuCHittest final : public TEmptyGraphic {
public:
    static void Describe(Class<VantuCHittest>& c);

    // The edges are outside. The raycast filters above it are not asked.
    bool Raycast(Vector2 screenPoint, const Camera* camera) const override;

    // The corners of a convex shape, from the pivot, in either order around it.
    Vector2 a{-100, -100};
    Vector2 b{100, -100};
    Vector2 c{100, 100};
    Vector2 d{-100, 100};
    // For editors; it has no effect.
    bool isDrawGizmos = false;
};

enum class SwipeAxis { Horizontal, Vertical };
void Describe(Enum<SwipeAxis>& e);

class TSwipGraphic final : public TEmptyGraphic,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
public:
    static void Describe(Class<TSwipGraphic>& c);

    void OnBeginDrag(PointerEvent& event) override { lastPos = event.position; }
    void OnDrag(PointerEvent&) override {}
    void OnEndDrag(PointerEvent& event) override;

    SwipeAxis direction = SwipeAxis::Horizontal;
    // A swipe is longer than the screen divided by this.
    float sensity = kDefaultSensity;
    // Gets the unit vector of the swipe.
    Action<Vector2> swipAction;

private:
    static constexpr float kDefaultSensity = 10;

    Vector2 lastPos;
};

}  // namespace tarvo
