#include "engine/ui/events/pointer_hits.h"

namespace tarvo::engine {

Graphic* PointerHits::At(Vector2 screenPoint) {
    const Scene now = Now(screenPoint);
    const bool isStill = isSeen_ && now == seen_;
    seen_ = now;
    isSeen_ = true;
    if (!isStill) {
        isGathered_ = false;
        return Canvas::GraphicAt(screenPoint);
    }
    // The first still frame gathers, so that a UI that moves in every frame pays nothing more.
    if (!isGathered_) GatherCovering(screenPoint);
    return FirstCovering(screenPoint);
}

PointerHits::Scene PointerHits::Now(Vector2 screenPoint) {
    // Reading the contents may gather them, which changes nothing else.
    const std::uint64_t contents = Canvas::ContentsVersion();
    return {screenPoint, Transform::MoveCount(), Transform::HierarchyCount(), contents};
}

void PointerHits::GatherCovering(Vector2 screenPoint) {
    covering_.clear();
    for (const Canvas::Shown& shown : Canvas::GraphicsCovering(screenPoint)) {
        covering_.push_back({shown.graphic, shown.camera});
    }
    isGathered_ = true;
}

Graphic* PointerHits::FirstCovering(Vector2 screenPoint) const {
    for (const Covering& covering : covering_) {
        const Canvas::Shown shown{covering.graphic.Get(), covering.camera.Get()};
        if (Canvas::TakesHit(shown, screenPoint)) return shown.graphic;
    }
    return nullptr;
}

}  // namespace tarvo::engine
