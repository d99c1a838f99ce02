// The triangles of a graphic, and the pooled lists in which effects rework them as a stream: three
// vertices for each triangle, so six for each quad.
#pragma once

#include "engine/render/mesh.h"

namespace tarvo::engine {

using VertexList = std::vector<Vertex>;

// An empty list that keeps the capacity of its earlier uses. It goes back when its scope ends.
class PooledVertices {
public:
    PooledVertices();
    PooledVertices(const PooledVertices&) = delete;
    ~PooledVertices();

    VertexList& operator*() { return list_; }
    VertexList* operator->() { return &list_; }

private:
    VertexList list_;
};

// Clear, AddQuad, `vertices` and `indices` come from Geometry.
class MeshBuilder final : public Object, public Geometry {
public:
    static void Describe(Class<MeshBuilder>& c);

    int VertexCount() const { return static_cast<int>(vertices.size()); }
    void AddVertex(const Vertex& vertex) { vertices.push_back(vertex); }
    void AddVertex(Vector3 position, Color32 color, Vector2 uv);
    // Its vertices may be added later. A triangle whose vertices never come is left out.
    void AddTriangle(int a, int b, int c);

    void AddStream(std::span<const Vertex> stream);
    // Replaces what `stream` holds.
    void ReadStream(VertexList& stream) const;
    void DropBrokenTriangles();

    // Hands the mesh to `rework` as a stream, and takes the result in its place.
    template <class Rework>
    void EditStream(Rework&& rework) {
        PooledVertices stream;
        ReadStream(*stream);
        rework(*stream);
        Clear();
        AddStream(*stream);
    }

private:
    bool IsWhole(std::size_t firstIndex) const;
};

}  // namespace tarvo::engine
