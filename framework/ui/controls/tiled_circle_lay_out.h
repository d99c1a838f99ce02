// Places its active children on an arc that passes through its origin, where the middle one sits.
#pragma once

#include "framework/core/prelude.h"

namespace tarvo {

class TiledCircleLayOut final : public Component {
public:
    static void Describe(Class<TiledCircleLayOut>& c);

    void ReLayout();

    void OnEnable() override { ReLayout(); }

    // The direction in which the circle's centre lies.
    Vector2 toCenter{0, 1};
    float radius = 200;
    // Neighbours are half of this apart along the arc.
    float offset = 20;

private:
    // The side that the first children go to.
    Vector2 TurningTarget() const;
};

}  // namespace tarvo
