/*
 * Reworks the vertices of a finished mesh: shadows, outlines, gradients, mask coordinates and
 * mirroring. Each public effect takes the vertex list from the mesh builder through ApplyIfActive
 * and changes it in place or appends to it. Order in the list matters, because later triangles are
 * drawn over earlier ones; the outline is a chain of shadows that relies on the untouched mesh
 * being last. Effects that measure the mesh do so before they change it.
 */
#include <algorithm>

#include "framework/ui/graphics/t_effect_utils.h"

namespace tarvo {
namespace {

// Not of equal length: the diagonal shadows lie about 1.41 times as far out as the straight ones.
constexpr Vector2 kOutlineDirections[] = {{1, 1},  {1, -1}, {-1, 1}, {-1, -1},
                                          {-1, 0}, {0, -1}, {1, 0},  {0, 1}};

template <class Rework>
void ApplyIfActive(const SceneObject& to, MeshBuilder& vh, Rework rework) {
    if (to.IsActive()) vh.EditStream(rework);
}

int CountOf(const VertexList& stream) { return static_cast<int>(stream.size()); }

void AddFlip(const Transform& to, MeshBuilder& vh, int axis) {
    ApplyIfActive(to.GetSceneObject(), vh, [&](VertexList& stream) {
        // The distance from the rectangle's low edge to its origin. With size 100 and pivot 0.5 it
        // is 50: a vertex at -50 stays there, and one at 50 moves to 0.
        const float pivot = to.Pivot()[axis] * to.GetRect().Size()[axis];
        for (Vertex& vertex : stream)
            vertex.position[axis] -= 0.5f * (vertex.position[axis] + pivot);
        // The mirror line is the squeezed mesh's own far edge, so the halves meet even if the mesh
        // stops short of the rectangle's edge. With the seam at 0, -50 is mirrored to 50.
        float seam = -INFINITY;
        for (const Vertex& vertex : stream) seam = std::max(seam, vertex.position[axis]);

        // In reverse, which keeps the mirrored triangles facing forward.
        stream.reserve(stream.size() * 2);
        for (std::size_t i = stream.size(); i-- > 0;) {
            Vertex mirrored = stream[i];
            mirrored.position[axis] = seam + (seam - mirrored.position[axis]);
            stream.push_back(mirrored);
        }
    });
}

}  // namespace

void TEffectUtils::ApplyShadowZeroAlloc(VertexList& verts, Color32 color, int start, int end,
                                        float x, float y) {
    if (start < 0 || start > end || end > CountOf(verts)) throw Error("no such run of vertices");
    verts.reserve(verts.size() + (end - start));
    for (int i = start; i < end; ++i) {
        // The plain copy goes to the end, where it is drawn over the shadow that takes its old
        // place.
        verts.push_back(verts[i]);
        Vertex& shadow = verts[i];
        shadow.position += Vector3(x, y, 0);
        shadow.normal = Vector3(0);
        // The two alphas multiply, so 128 over 200 gives 100; the result is never below 1.
        const auto alpha = static_cast<std::uint8_t>(std::max(1, color.a * shadow.color.a / 255));
        shadow.color = {color.r, color.g, color.b, alpha};
    }
}

void TEffectUtils::ApplyShadow(const SceneObject& to, MeshBuilder& vh, Color color, float x,
                               float y) {
    ApplyIfActive(to, vh, [&](VertexList& stream) {
        ApplyShadowZeroAlloc(stream, ToColor32(color), 0, CountOf(stream), x, y);
    });
}

void TEffectUtils::ApplyOutLine(const SceneObject& to, MeshBuilder& vh, Color color, float x,
                                float /*y*/) {
    // Fractions are cut off, so 2.9 gives 2 rings; negative, infinite and NaN widths give none.
    const int rings = std::isfinite(x) ? Clamp(TruncateToInt(x), 0, kMostOutlineRings) : 0;
    ApplyIfActive(to, vh, [&](VertexList& stream) {
        const int plain = CountOf(stream);
        // The end size is 1 + 8 * rings times the mesh, which this covers: for 2 rings, 18 against
        // 17.
        stream.reserve(stream.size() * 9 * rings);
        for (int ring = 1; ring <= rings; ++ring) {
            for (const Vector2& direction : kOutlineDirections) {
                const Vector2 offset = direction * static_cast<float>(ring);
                // The last `plain` vertices are the untouched mesh, which each shadow appends
                // again. Starting from them keeps offsets and alpha from adding up. Six vertices
                // and one ring end as 54.
                ApplyShadowZeroAlloc(stream, ToColor32(color), CountOf(stream) - plain,
                                     CountOf(stream), offset.x, offset.y);
            }
        }
    });
}

void TEffectUtils::ApplyGradientColor(const SceneObject& to, MeshBuilder& vh, Color color1,
                                      Color color2) {
    ApplyIfActive(to, vh, [&](VertexList& stream) {
        const Rect bounds = GetRect(stream);
        for (Vertex& vertex : stream) {
            // A flat mesh takes color1 throughout. Otherwise, with y from -20 to 20, a vertex at
            // 10 gets 0.75 of color1.
            const float up = bounds.height > 0 ? (vertex.position.y - bounds.y) / bounds.height : 1;
            vertex.color = ToColor32(Lerp(color2, color1, up));
        }
    });
}

void TEffectUtils::ApplyPicMask(const SceneObject& to, MeshBuilder& vh) {
    ApplyIfActive(to, vh, [&](VertexList& stream) {
        const Rect bounds = GetRect(stream);
        // A mesh without width or height gets 0 on that axis instead of a division by zero.
        const auto fraction = [](float part, float whole) { return whole > 0 ? part / whole : 0; };
        for (Vertex& vertex : stream) {
            vertex.uv1 = {fraction(vertex.position.x - bounds.x, bounds.width),
                          fraction(vertex.position.y - bounds.y, bounds.height), 0, 0};
        }
    });
}

void TEffectUtils::AddFlipLR(const Transform& to, MeshBuilder& vh) { AddFlip(to, vh, 0); }

void TEffectUtils::AddFlipBT(const Transform& to, MeshBuilder& vh) { AddFlip(to, vh, 1); }

Rect TEffectUtils::GetRect(std::span<const Vertex> stream) {
    constexpr float kFarOut = 2147483648.0f;
    // The corners start inside out so that the first vertex replaces both. For an empty stream
    // they stay so, which does no harm to callers that then loop over the same vertices.
    Vector2 least(kFarOut);
    Vector2 greatest(-kFarOut);
    for (const Vertex& vertex : stream) {
        least = glm::min(least, Vector2(vertex.position));
        greatest = glm::max(greatest, Vector2(vertex.position));
    }
    return Rect::FromCorners(least, greatest);
}

}  // namespace tarvo
