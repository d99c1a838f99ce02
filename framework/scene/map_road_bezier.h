// A road on the map: a textured ribbon along a cubic curve, and a tween that travels along it.
#pragma once

#include "framework/ui/animation/tween_animation.h"
#include "framework/ui/graphics/kit_graphics.h"

namespace tarvo {

// Call SetVerticesDirty after changing the shape.
class MapRoadBezier final : public TRawImage {
public:
    static void Describe(Class<MapRoadBezier>& c);

    Vector3 Step(float t) const;
    void FillMesh(MeshBuilder& mesh) override;

    // The start, two handles and the end, in the graphic's space.
    Vector3 p1{0};
    Vector3 p2{0};
    Vector3 p3{0};
    Vector3 p4{0};
    float widthStart = 20;
    AnimationCurve widthCurve{{0, 1}, {1, 1}};
    // The step of t between two cross-sections.
    float smoothDelta = 0.1f;
    // The length of one repeat of the texture.
    float gapDelta = 1000;

private:
    // The two edge points of each cross-section, the right one first.
    std::vector<Vector3> BuildBezierMesh() const;
};

class MapRoadBezierAnimation final : public TTweenAnimation {
public:
    static void Describe(Class<MapRoadBezierAnimation>& c);

    void TweenPlayIntervarl(float value) override;

    Ref<MapRoadBezier> bezier;
};

}  // namespace tarvo
