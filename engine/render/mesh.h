// Triangles to draw. The renderer uploads them when it first draws them and whenever they change.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/texture.h"

namespace tarvo::engine {

// Where each input of the vertex stage lies in a vertex of one kind, by the input's location. An
// input that a kind stores shorter than the stage reads it is padded with zeros, and one that it
// does not store at all (size 0) is zero.
struct VertexLayout {
    struct Input {
        std::size_t offset = 0;
        std::size_t size = 0;
    };

    std::size_t stride;
    std::array<Input, 8> inputs;

    // Sets of inputs, a bit for each location; the place is at location 0.
    static constexpr std::uint32_t kPosition = 1;
    static constexpr std::uint32_t kEveryInput = (1u << 8) - 1;
};

struct Vertex {
    static const VertexLayout kLayout;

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

// What the UI's shaders read of most vertices, under a quarter of a whole one: the rest is zero.
// The self mask's second coordinate is left to whole vertices, since few graphics have one.
struct LeanVertex {
    static const VertexLayout kLayout;

    // Whether it loses nothing of `vertex`.
    static bool Holds(const Vertex& vertex);
    static bool Holds(std::span<const Vertex> vertices) {
        return std::ranges::all_of(vertices, [](const Vertex& v) { return Holds(v); });
    }
    explicit LeanVertex(const Vertex& vertex)
        : position(vertex.position), color(vertex.color), uv0(vertex.uv0) {}
    Vertex Whole() const { return {.position = position, .color = color, .uv0 = {uv0, 0, 0}}; }

    Vector3 position;
    Color32 color;
    Vector2 uv0;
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

// The triangles of `quads` quads of four vertices one after the other, each (0, 1, 2) and
// (2, 3, 0) as AddQuad makes them: one list for the process, so that what is made of quads keeps
// no triangles of its own. It grows to the most asked for, which moves it: a mesh asks for its
// quads when it is built, so that a span read while it is drawn or compared stays good.
std::span<const std::uint32_t> QuadIndices(std::size_t quads);
// Whether `indices` are the quads' triangles for that many vertices.
bool AreQuadIndices(std::span<const std::uint32_t> indices, std::size_t vertexCount);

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

// Vertices of one kind and their triangles, as the renderer sends them to the device: all of them
// after an edit, only those rewritten in place otherwise.
class DeviceMesh {
public:
    struct VertexBytes {
        // Those of `held`, from its first, with at least the inputs `heldInputs`: all of them for
        // a mesh that keeps its vertices; for one that writes them when they are sent, what it has
        // placed ahead, or none.
        const std::byte* data;
        std::size_t count;
        const VertexLayout& layout;
        VertexRange held;
        std::uint32_t heldInputs = VertexLayout::kEveryInput;

        bool Holds(VertexRange range, std::uint32_t location) const {
            return (heldInputs & (1u << location)) && held.first <= range.first &&
                   range.end <= held.end;
        }
    };

    DeviceMesh() = default;
    DeviceMesh(const DeviceMesh&) = delete;
    DeviceMesh& operator=(const DeviceMesh&) = delete;
    virtual ~DeviceMesh() = default;

    virtual VertexBytes DeviceVertices() const = 0;
    // Writes the vertices of `range` into `out`, a stride of the layout each, or of them at least
    // the `inputs`: what the renderer asks for of those that the data does not hold. A mesh whose
    // data holds all of its vertices is never asked.
    virtual void WriteVertices(VertexRange, std::uint32_t, std::byte*) const {}
    // Told when the device has been sent what was stale.
    virtual void AfterSending() const {}
    virtual std::span<const std::uint32_t> DeviceIndices() const = 0;
    // Whether the indices are QuadIndices, which the device keeps once for every such mesh.
    virtual bool HasQuadIndices() const { return false; }
    // For log lines.
    virtual std::string_view MeshName() const = 0;

    // Counts the edits but those of vertices in place.
    std::uint32_t Version() const { return version_; }
    // For the renderer: the vertices rewritten in place since the last call, for each input.
    using Rewritten = std::array<VertexRange, std::tuple_size_v<decltype(VertexLayout::inputs)>>;
    Rewritten TakeRewritten() const { return std::exchange(rewritten_, {}); }

    mutable std::unique_ptr<Texture::DeviceCopy> deviceCopy;

protected:
    void CountEdit() { ++version_; }
    void CountRewrite(VertexRange range, std::uint32_t inputs) const {
        for (std::size_t location = 0; location < rewritten_.size(); ++location) {
            if (inputs & (1u << location)) rewritten_[location].Add(range);
        }
    }

private:
    std::uint32_t version_ = 0;
    mutable Rewritten rewritten_;
};

// Triangles of one kind of vertex, kept in the mesh itself.
template <class Triangles>
class StoredMesh : public DeviceMesh {
public:
    Triangles& Edit() {
        CountEdit();
        return triangles_;
    }
    // Rewrites vertices in place: their number and the triangles stay, and the device is sent
    // those vertices alone, and of them the inputs that are said to change.
    auto EditVertices(VertexRange range, std::uint32_t inputs = VertexLayout::kEveryInput) {
        CountRewrite(range, inputs);
        return std::span(triangles_.vertices).subspan(range.first, range.end - range.first);
    }

    VertexBytes DeviceVertices() const override {
        using V = typename decltype(triangles_.vertices)::value_type;
        return {reinterpret_cast<const std::byte*>(triangles_.vertices.data()),
                triangles_.vertices.size(),
                V::kLayout,
                {0, triangles_.vertices.size()}};
    }
    std::span<const std::uint32_t> DeviceIndices() const override { return triangles_.indices; }

protected:
    Triangles triangles_;
};

class Mesh final : public Asset, public StoredMesh<Geometry> {
public:
    static void Describe(Class<Mesh>& c);

    const Geometry& GetGeometry() const { return triangles_; }
    std::string_view MeshName() const override { return name; }

    // Sets the number of vertices too.
    void SetPositions(const std::vector<Vector3>& positions);
    // A mesh with an index beyond its vertices is logged and not drawn.
    void SetTriangles(std::vector<std::uint32_t> indices) { Edit().indices = std::move(indices); }

private:
    void OnDestroy() override;
};

}  // namespace tarvo::engine
