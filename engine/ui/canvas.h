// Draws the graphics on and under its object, in hierarchy order.
//
// A root canvas, one with no other above it, covers the screen: it sets its own rectangle so that
// the reference size just fits. Without a camera it is an overlay, drawn last, and its world
// coordinates are screen pixels. With one it stands in front of that camera, which sorts it among
// the renderers. A canvas inside another takes its graphics out of the outer one and is drawn by
// its own sorting order; at the same order, over the outer one.
#pragma once

#include "engine/ui/canvas_batch.h"

namespace tarvo::engine {

class Canvas final : public Drawable {
public:
    static void Describe(Class<Canvas>& c);

    // An enabled graphic on the screen, and the camera of its canvas (null for an overlay).
    struct Shown {
        Graphic* graphic;
        Camera* camera;
    };
    // The enabled graphics of all canvases on the screen that a hit at a point may concern, the
    // frontmost first, whether or not they are raycast targets: those of overlays whose rectangles
    // hold the point, and all those of canvases with cameras, since a camera may change how they
    // meet the screen without a transform moving. The next call reuses the list.
    static const std::vector<Shown>& GraphicsCovering(Vector2 screenPoint);
    // The frontmost raycast target that takes a hit at a point of the screen.
    static Graphic* GraphicAt(Vector2 screenPoint);
    // Whether a shown graphic takes a hit at a point, as GraphicAt asks it.
    static bool TakesHit(const Shown& shown, Vector2 screenPoint);
    // Differs from an earlier reading if which graphics are shown, or in which order, has changed:
    // a canvas that is sorted differently counts too.
    static std::uint64_t ContentsVersion();

    // Says that which graphics the canvases hold, or how faded they are, may have changed.
    static void InvalidateContents();
    static void FitAll();

    Canvas& Root();
    bool IsRoot() { return &Root() == this; }
    // Both are the root's. The camera is null for an overlay; the factor is pixels for each unit.
    Camera* GetCamera() { return Root().camera_.Get(); }
    float ScaleFactor();

    void SetCamera(Camera* camera);

    bool IsSeenBy(const Camera* camera) const override;
    void AppendDrawCalls(std::vector<DrawCall>& calls) override;
    Vector3 SortingPoint() const override;
    std::uint64_t Rank() const override;

    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;

    // These count on a root canvas only.
    Vector2 referenceSize{750, 1500};
    float planeDistance = 100;
    bool pixelPerfect = false;

private:
    static void RefreshContents();
    // Brings every batch up to date once the layout is done, while the driver may still be drawing
    // the frame before; drawing finds them so unless something changed since.
    static void PrepareBatches();
    static const std::vector<Canvas*>& CanvasesFrontToBack();

    void Gather(const SceneObject& object, float opacity);
    void GatherAll(Canvas& root, float opacity);
    Vector2 PixelSize();
    void Fit();

    Ref<Camera> camera_;
    float fittedScale_ = 0;
    CanvasBatch batch_;
    // Found along with the contents; no root means that a canvas above hides this one.
    Ref<Canvas> shownUnder_;
    std::uint64_t rank_ = 0;
};

}  // namespace tarvo::engine
