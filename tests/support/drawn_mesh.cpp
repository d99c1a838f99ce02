/*
 * Copies a graphic's drawn mesh into a builder of its own: the whole vertices first, then the lean
 * ones widened to whole, with the indices unchanged.
 */
#include "tests/support/drawn_mesh.h"

namespace tarvo {

engine::MeshBuilder DrawnMeshOf(const engine::Graphic& graphic) {
    engine::MeshBuilder mesh;
    const engine::Graphic::Vertices vertices = graphic.DrawnVertices();
    mesh.vertices.assign(vertices.whole.begin(), vertices.whole.end());
    for (const engine::LeanVertex& vertex : vertices.lean) mesh.vertices.push_back(vertex.Whole());
    const std::span<const std::uint32_t> indices = graphic.DrawnIndices();
    mesh.indices.assign(indices.begin(), indices.end());
    return mesh;
}

}  // namespace tarvo
