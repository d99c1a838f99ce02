/*
 * Gives the renderer the byte layout of both kinds of vertex, makes and recognises the index
 * pattern of quads, and lets the reflection layer read and write a mesh as plain lists. Changes to
 * a Mesh go through Edit(), which raises the mesh's version; writing to triangles_ directly would
 * leave that count as it was. Quads added to a Geometry use the same corner pattern as the shared
 * quad indices, which is what lets AreQuadIndices recognise them.
 */
#include "engine/render/mesh.h"

#include <cstddef>

#include "engine/reflect/class.h"

namespace tarvo::engine {
namespace {

// Drops z and w: (1, 2, 3, 4) reads as (1, 2), and writing that back through Widen leaves (1, 2,
// 0, 0).
Vector2 Narrow(Vector4 uv) { return Vector2(uv); }
Vector4 Widen(Vector2 uv) { return {uv, 0, 0}; }
template <class T>
T Same(T value) {
    return value;
}

// One attribute of all vertices as a list. A longer list adds vertices.
template <auto kAttribute, class T, auto kRead = &Same<T>, auto kWrite = &Same<T>>
void DescribeAttribute(Class<Mesh>& c, const char* name, const char* meaning) {
    const auto get = [](Mesh& mesh) {
        std::vector<T> values;
        for (const Vertex& v : mesh.GetGeometry().vertices) values.push_back(kRead(v.*kAttribute));
        return values;
    };
    // A shorter list changes only the first vertices: two values on a mesh of four leave vertices
    // 2 and 3 alone. Six values add two vertices, white and otherwise zero. Even an empty list
    // counts as an edit.
    const auto set = [](Mesh& mesh, const std::vector<T>& values) {
        std::vector<Vertex>& vertices = mesh.Edit().vertices;
        if (vertices.size() < values.size()) vertices.resize(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) vertices[i].*kAttribute = kWrite(values[i]);
    };
    c.Property(name, get, set, meaning);
}

}  // namespace

// Entries stand in the order of the input locations, from 0 for the position to 7 for uv3.
const VertexLayout Vertex::kLayout{sizeof(Vertex),
                                   {{{offsetof(Vertex, position), sizeof(Vector3)},
                                     {offsetof(Vertex, normal), sizeof(Vector3)},
                                     {offsetof(Vertex, tangent), sizeof(Vector4)},
                                     {offsetof(Vertex, color), sizeof(Color32)},
                                     {offsetof(Vertex, uv0), sizeof(Vector4)},
                                     {offsetof(Vertex, uv1), sizeof(Vector4)},
                                     {offsetof(Vertex, uv2), sizeof(Vector4)},
                                     {offsetof(Vertex, uv3), sizeof(Vector4)}}}};

// An empty entry keeps the place of an input that is not stored, so that the colour stays at
// location 3 and uv0 at 4, as in the whole layout.
const VertexLayout LeanVertex::kLayout{sizeof(LeanVertex),
                                       {{{offsetof(LeanVertex, position), sizeof(Vector3)},
                                         {},
                                         {},
                                         {offsetof(LeanVertex, color), sizeof(Color32)},
                                         {offsetof(LeanVertex, uv0), sizeof(Vector2)},
                                         {},
                                         {},
                                         {}}}};

// Position and colour are not tested because they are kept in full. Of uv0 only z and w are, since
// x and y are kept.
bool LeanVertex::Holds(const Vertex& v) {
    return v.normal == Vector3(0) && v.tangent == Vector4(0) && v.uv0.z == 0 && v.uv0.w == 0 &&
           v.uv1 == Vector4(0) && v.uv2 == Vector4(0) && v.uv3 == Vector4(0);
}

namespace {

constexpr std::uint32_t kQuadCorners[] = {0, 1, 2, 2, 3, 0};

}  // namespace

// The list is never freed, so it outlives every static. Growing it may reallocate, which
// invalidates the spans given out before.
std::span<const std::uint32_t> QuadIndices(std::size_t quads) {
    static auto* const indices = new std::vector<std::uint32_t>;
    while (indices->size() < quads * 6) {
        // Each quad takes six indices and four vertices: with 6 indices present the next quad
        // starts at 6 / 6 * 4 = 4 and adds 4, 5, 6, 6, 7, 4.
        const auto first = static_cast<std::uint32_t>(indices->size() / 6 * 4);
        for (const std::uint32_t corner : kQuadCorners) indices->push_back(first + corner);
    }
    return std::span(*indices).first(quads * 6);
}

// Eight vertices need twelve indices, and index 7 must be 7 / 6 * 4 + 1 = 5. No vertices with no
// indices also pass.
bool AreQuadIndices(std::span<const std::uint32_t> indices, std::size_t vertexCount) {
    if (vertexCount % 4 != 0 || indices.size() != vertexCount / 4 * 6) return false;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] != i / 6 * 4 + kQuadCorners[i % 6]) return false;
    }
    return true;
}

// The first index is taken before the insertion changes the size. `corners` must not point into
// `vertices` itself, which the insertion may move.
void Geometry::AddQuad(std::span<const Vertex, 4> corners) {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), corners.begin(), corners.end());
    for (const std::uint32_t corner : kQuadCorners) indices.push_back(first + corner);
}

void Geometry::AddQuad(Rect rect, Color32 color, Vector4 uv) {
    const auto corner = [&](float x, float y, float u, float v) {
        return Vertex{.position = {x, y, 0}, .color = color, .uv0 = {u, v, 0, 0}};
    };
    const Vertex corners[] = {
        corner(rect.x, rect.y, uv.x, uv.y), corner(rect.x, rect.YMax(), uv.x, uv.w),
        corner(rect.XMax(), rect.YMax(), uv.z, uv.w), corner(rect.XMax(), rect.y, uv.z, uv.y)};
    AddQuad(corners);
}

void Mesh::Describe(Class<Mesh>& c) {
    const auto triangles = [](Mesh& self) { return self.triangles_.indices; };
    c.Base<Asset>()
        .Summary("Triangles to draw: vertices with their normals, colours and texture coordinates.")
        .Constructor<>("an empty mesh")
        .Property("triangles", triangles, &Mesh::SetTriangles,
                  "the triangles, three 0-based vertex indices each")
        .Method(
            "Clear", [](Mesh& self) { self.Edit().Clear(); }, "removes every vertex and triangle");
    DescribeAttribute<&Vertex::position, Vector3>(
        c, "vertices", "the vertices' places; setting more than there are adds vertices");
    DescribeAttribute<&Vertex::normal, Vector3>(c, "normals", "the vertices' normals");
    DescribeAttribute<&Vertex::color, Color32>(c, "colors", "the vertices' colours");
    DescribeAttribute<&Vertex::uv0, Vector2, &Narrow, &Widen>(
        c, "uv", "the vertices' first texture coordinates");
    DescribeAttribute<&Vertex::uv1, Vector2, &Narrow, &Widen>(
        c, "uv1", "the vertices' second texture coordinates");
}

// Unlike the "vertices" property this also shrinks the mesh. Vertices that remain keep their other
// attributes, and the indices are not touched, so a caller that removes vertices has to set
// matching triangles.
void Mesh::SetPositions(const std::vector<Vector3>& positions) {
    std::vector<Vertex>& vertices = Edit().vertices;
    vertices.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) vertices[i].position = positions[i];
}

// Assigning a new Geometry lets go of the lists' storage, which Clear() would keep for reuse.
void Mesh::OnDestroy() {
    Edit() = Geometry();
    deviceCopy.reset();
}

}  // namespace tarvo::engine
