// Triangles to draw. The renderer uploads them when it first draws them and whenever they change.
#pragma once

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "engine/content/texture.h"

namespace tarvo::engine {

struct Vertex {
    Vector3 position{0};
    Vector3 normal{0};
    Vector4 tangent{0};
    Color32 color{255, 255, 255, 255};
    Vector4 uv0{0};
    Vector4 uv1{0};
    Vector4 uv2{0};
    Vector4 uv3{0};

    bool operator==(const Vertex&) const = default;
};

struct Geometry {
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // Corners in order around the quad; its triangles are (0, 1, 2) and (2, 3, 0).
    void AddQuad(std::span<const Vertex, 4> corners);
    // From the bottom left corner, clockwise. `uv` is (u min, v min, u max, v max).
    void AddQuad(Rect rect, Color32 color, Vector4 uv);

    std::vector<Vertex> vertices;
    // Three for each triangle.
    std::vector<std::uint32_t> indices;
};

// Vertices from `first` up to `end`.
struct VertexRange {
    bool IsEmpty() const { return first >= end; }
    void Add(VertexRange other) {
        if (other.IsEmpty()) return;
        *this =
            IsEmpty() ? other : VertexRange{std::min(first, other.first), std::max(end, other.end)};
    }

    std::size_t first = 0;
    std::size_t end = 0;
};

class Mesh final : public Asset {
public:
    static void Describe(Class<Mesh>& c);

    const Geometry& GetGeometry() const { return geometry_; }
    Geometry& Edit() {
        ++version_;
        return geometry_;
    }
    // Counts the edits but those of vertices in place.
    std::uint32_t Version() const { return version_; }
    // Rewrites vertices in place: their number and the triangles stay, and the device is sent
    // those vertices alone.
    std::span<Vertex> EditVertices(VertexRange range) {
        rewritten_.Add(range);
        return std::span(geometry_.vertices).subspan(range.first, range.end - range.first);
    }
    // For the renderer: what has been rewritten in place since the last call.
    VertexRange TakeRewritten() const { return std::exchange(rewritten_, {}); }

    // Sets the number of vertices too.
    void SetPositions(const std::vector<Vector3>& positions);
    // A mesh with an index beyond its vertices is logged and not drawn.
    void SetTriangles(std::vector<std::uint32_t> indices) { Edit().indices = std::move(indices); }

    mutable std::unique_ptr<Texture::DeviceCopy> deviceCopy;

private:
    void OnDestroy() override;

    Geometry geometry_;
    std::uint32_t version_ = 0;
    mutable VertexRange rewritten_;
};

}  // namespace tarvo::engine
