/*
 * Samples a cubic curve at even steps of its parameter, builds a textured strip of triangles from
 * the samples, and moves an object along the same curve. FillMesh checks the step, has
 * BuildBezierMesh collect two edge points for each cross-section, and joins each pair to the one
 * before. Both the mesh and the tween evaluate the curve through Step, so the moving object keeps
 * to the middle line of the strip.
 */
#include "framework/scene/map_road_bezier.h"

#include "engine/reflect/class.h"

namespace tarvo {
namespace {

// 100,000 cross-sections. Not far below, adding the step no longer changes a float.
constexpr float kFinestStep = 1e-5f;

}  // namespace

void MapRoadBezier::Describe(Class<MapRoadBezier>& c) {
    using Self = MapRoadBezier;
    c.Base<TRawImage>()
        .Summary("Draws a road as a textured ribbon along a curve through four points.")
        .Field("p1", &Self::p1, "where the road starts, in the graphic's own space")
        .Field("p2", &Self::p2, "the handle that bends it after the start")
        .Field("p3", &Self::p3, "the handle that bends it before the end")
        .Field("p4", &Self::p4, "where the road ends")
        .Field("widthStart", &Self::widthStart, "the road's full width, in units")
        .Field("widthCurve", &Self::widthCurve,
               "a factor of the width along the road, from 0 at the start to 1 at the end")
        .Field("smoothDelta", &Self::smoothDelta,
               "the share of the road between two cross-sections; at least 0.00001")
        .Field("gapDelta", &Self::gapDelta,
               "the length of road, in units, over which the texture repeats once")
        .Method("Step", &Self::Step, "the point a share of the way along, from 0 to 1");
}

Vector3 MapRoadBezier::Step(float t) const {
    const float u = 1 - t;
    return u * u * u * p1 + 3 * u * u * t * p2 + 3 * u * t * t * p3 + t * t * t * p4;
}

std::vector<Vector3> MapRoadBezier::BuildBezierMesh() const {
    std::vector<Vector3> points;
    // The clamp makes the last cross-section fall exactly on 1, so the strip reaches p4 whatever
    // the step is: 0.3 gives 0, 0.3, 0.6, 0.9 and 1.
    for (float t = 0;; t = std::min(t + smoothDelta, 1.0f)) {
        const Vector3 point = Step(t);
        // The direction looks ahead to the next sample; at the end there is none, so it looks back
        // by one step instead.
        const Vector3 direction = Normalized(t < 1 ? Step(std::min(t + smoothDelta, 1.0f)) - point
                                                   : point - Step(std::max(1 - smoothDelta, 0.0f)));
        const float halfWidth = widthCurve.Evaluate(t) * widthStart / 2;
        // A quarter turn clockwise: a road running along (1, 0) gets its first edge point at (0,
        // -1) times the half width.
        const Vector3 side = Vector3(direction.y, -direction.x, 0) * halfWidth;
        points.insert(points.end(), {point + side, point - side});
        if (t >= 1) return points;
    }
}

void MapRoadBezier::FillMesh(MeshBuilder& mesh) {
    // A step too small to change t would keep BuildBezierMesh looping for ever. The negated test
    // turns away NaN as well.
    if (!(smoothDelta >= kFinestStep)) {
        Log::Error("MapRoadBezier on " + Name() + ": smoothDelta must be at least 0.00001");
        return;
    }
    const std::vector<Vector3> points = BuildBezierMesh();
    const Color32 color = ToColor32(GetColor());
    float u = 0;
    for (int i = 0; i < std::ssize(points); i += 2) {
        if (i > 0) {
            // The length is measured along the first edge; 250 units at a gapDelta of 1000 move u
            // on by 0.25.
            u += glm::distance(points[i], points[i - 2]) / gapDelta;
            // Vertices i and i + 1 are added just below, in the same pass. Both triangles wind the
            // same way.
            mesh.AddTriangle(i - 2, i - 1, i);
            mesh.AddTriangle(i + 1, i, i - 1);
        }
        mesh.AddVertex(points[i], color, {u, 0});
        mesh.AddVertex(points[i + 1], color, {u, 1});
    }
}

void MapRoadBezierAnimation::Describe(Class<MapRoadBezierAnimation>& c) {
    c.Base<TTweenAnimation>()
        .Summary("Moves its object along a road's curve as its tween runs from 0 to 1.")
        .Field("bezier", &MapRoadBezierAnimation::bezier, "the road to follow");
}

void MapRoadBezierAnimation::TweenPlayIntervarl(float value) {
    if (!bezier) return;
    // Step gives a point in the road's own space, so the road's transform must carry it into the
    // world.
    GetTransform().SetPosition(bezier->GetTransform().TransformPoint(bezier->Step(value)));
}

}  // namespace tarvo
