/*
 * Collects a graphic's triangles as vertices plus three indices each, and converts to and from
 * flat streams with three vertices per triangle. Indices go in unchecked; ReadStream and
 * DropBrokenTriangles leave out bad triangles by asking IsWhole. PooledVertices lends out vertex
 * lists and takes them back for reuse.
 */
#include "engine/ui/mesh_builder.h"

#include <algorithm>

#include "engine/reflect/class.h"

namespace tarvo::engine {
namespace {

std::vector<VertexList> spareLists;

}  // namespace

PooledVertices::PooledVertices() {
    if (spareLists.empty()) return;
    // The list comes back empty but normally with its old capacity, which saves allocating again.
    list_ = std::move(spareLists.back());
    spareLists.pop_back();
}

PooledVertices::~PooledVertices() {
    list_.clear();
    spareLists.push_back(std::move(list_));
}

void MeshBuilder::Describe(Class<MeshBuilder>& c) {
    c.Summary("The triangles of a graphic as they are built, for a graphic that a script draws.")
        .Constructor<>("an empty builder")
        .Property("vertexCount", &MeshBuilder::VertexCount, "how many vertices it holds")
        .Method(
            "Clear", [](MeshBuilder& self) { self.Clear(); }, "removes everything")
        .Method(
            "AddVertex",
            [](MeshBuilder& self, Vector3 position, Color32 color, Vector2 uv) {
                self.AddVertex(position, color, uv);
            },
            "adds a vertex (position in the rectangle's space, colour, texture coordinate)")
        .Method("AddTriangle", &MeshBuilder::AddTriangle,
                "adds a triangle of three 0-based vertex indices; the vertices may come later");
}

void MeshBuilder::AddVertex(Vector3 position, Color32 color, Vector2 uv) {
    vertices.push_back({.position = position, .color = color, .uv0 = {uv, 0, 0}});
}

void MeshBuilder::AddTriangle(int a, int b, int c) {
    // A negative index wraps to a huge one, so IsWhole rejects its triangle.
    for (const int index : {a, b, c}) indices.push_back(static_cast<std::uint32_t>(index));
}

void MeshBuilder::AddStream(std::span<const Vertex> stream) {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), stream.begin(), stream.end());
    // Rounds down to whole triangles: of 7 vertices all are copied, but only 6 get indices.
    for (std::uint32_t i = 0; i < stream.size() / 3 * 3; ++i) indices.push_back(first + i);
}

void MeshBuilder::ReadStream(VertexList& stream) const {
    stream.clear();
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        if (!IsWhole(i)) continue;
        // Shared vertices are repeated: a quad of 4 vertices and 6 indices gives 6.
        for (std::size_t k = i; k < i + 3; ++k) stream.push_back(vertices[indices[k]]);
    }
}

void MeshBuilder::DropBrokenTriangles() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        if (!IsWhole(i)) continue;
        // The write position never passes the read position, so compacting in place loses nothing.
        for (std::size_t k = i; k < i + 3; ++k) indices[kept++] = indices[k];
    }
    indices.resize(kept);
}

bool MeshBuilder::IsWhole(std::size_t i) const {
    // The length test comes first, keeping a leftover one or two indices from being read past the
    // end.
    return i + 2 < indices.size() &&
           std::max({indices[i], indices[i + 1], indices[i + 2]}) < vertices.size();
}

}  // namespace tarvo::engine
