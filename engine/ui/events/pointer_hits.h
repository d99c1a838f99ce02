// Finds the graphic under one pointer, once a frame. A pointer that rests over a UI where nothing
// moves still has to ask every frame, since a graphic may stop taking hits, or a filter above it
// start refusing them, without anything moving. So while the pointer, the transforms, the
// hierarchy and the canvases' contents stay as they were, it asks only the graphics whose
// rectangles cover its point, which it gathers once.
#pragma once

#include "engine/ui/canvas.h"

namespace tarvo::engine {

class PointerHits {
public:
    Graphic* At(Vector2 screenPoint);

private:
    struct Scene {
        Vector2 point{0};
        std::uint64_t moves = 0;
        std::uint64_t hierarchy = 0;
        std::uint64_t contents = 0;
        bool operator==(const Scene&) const = default;
    };

    static Scene Now(Vector2 screenPoint);
    void GatherCovering(Vector2 screenPoint);
    Graphic* FirstCovering(Vector2 screenPoint) const;

    Scene seen_;
    bool isSeen_ = false;
    bool isGathered_ = false;
    struct Covering {
        Ref<Graphic> graphic;
        Ref<Camera> camera;
    };

    // Front first. Those of canvases with cameras are all here, since their cameras may change
    // how they meet the screen without a transform moving.
    std::vector<Covering> covering_;
};

}  // namespace tarvo::engine
