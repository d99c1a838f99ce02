#include "engine/render/device_objects.h"

#include <GLES3/gl3.h>
#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <optional>

#include "engine/base/log.h"

namespace tarvo::engine {
namespace {

constexpr Color32 kErrorColor{255, 0, 255, 255};

std::atomic<std::int64_t> deviceBytesHeld = 0;
// The device is the main thread's alone.
std::int64_t vertexBytesSent = 0;

// The inputs of the vertex stage, by location; where they lie depends on the kind of vertex.
struct Attribute {
    // In bytes, for one vertex.
    std::size_t Size() const { return type == GL_FLOAT ? size * sizeof(float) : size; }

    const char* declaration;
    int size;
    GLenum type = GL_FLOAT;
};

constexpr Attribute kAttributes[] = {
    {"vec3 aPosition", 3}, {"vec3 aNormal", 3},
    {"vec4 aTangent", 4},  {"vec4 aColor", 4, GL_UNSIGNED_BYTE},
    {"vec4 aUv0", 4},      {"vec4 aUv1", 4},
    {"vec4 aUv2", 4},      {"vec4 aUv3", 4},
};
static_assert(std::size(kAttributes) == std::tuple_size_v<decltype(VertexLayout::inputs)>);

template <auto kGenerate, auto kDelete>
struct Generated : DeviceName {
    Generated() : DeviceName(Generate(), [](GLuint name) { kDelete(1, &name); }) {}

    static GLuint Generate() {
        GLuint name = 0;
        kGenerate(1, &name);
        return name;
    }
};

struct TextureState : DeviceState {
    Generated<glGenTextures, glDeleteTextures> name;
    HeldBytes pixels;
    std::optional<std::uint32_t> version;
    std::optional<std::pair<FilterMode, WrapMode>> sampling;
    bool isTooLarge = false;

    // Of a render texture, once it has been drawn into.
    std::optional<Generated<glGenFramebuffers, glDeleteFramebuffers>> framebuffer;
    std::optional<Generated<glGenRenderbuffers, glDeleteRenderbuffers>> depth;
    HeldBytes depthBytes;
};

// Each attribute has a buffer of its own, filled when a program first reads it and then sent only
// the vertices that have changed since. The triangles are sent with every other edit.
struct MeshState : DeviceState {
    struct Stream {
        std::optional<Generated<glGenBuffers, glDeleteBuffers>> buffer;
        HeldBytes bytes;
        std::size_t capacity = 0;
        VertexRange stale;
    };

    MeshState() { glBindVertexArray(layout); }

    Generated<glGenVertexArrays, glDeleteVertexArrays> layout;
    Generated<glGenBuffers, glDeleteBuffers> indices;
    HeldBytes indexBytes;
    std::array<Stream, std::size(kAttributes)> streams;
    std::uint32_t enabled = 0;
    std::optional<std::uint32_t> version;
    bool isBroken = false;
};

// The device's one copy of QuadIndices, for every mesh of quads: as long as the most that one
// has asked for, and made anew with the device.
struct QuadBuffer {
    Generated<glGenBuffers, glDeleteBuffers> name;
    HeldBytes bytes;
    std::size_t count = 0;
    unsigned generation = Display::Generation();
};

// Binds it as the indices of the bound vertex array, with room for `indices`.
void BindQuadIndices(std::span<const std::uint32_t> indices) {
    // Kept to the end of the process, past the device's own end.
    static QuadBuffer* shared = nullptr;
    if (!shared || shared->generation != Display::Generation()) {
        delete shared;
        shared = new QuadBuffer;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shared->name);
    if (indices.size() <= shared->count) return;
    shared->count = indices.size();
    shared->bytes.Set(indices.size_bytes());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()),
                 indices.data(), GL_STATIC_DRAW);
}

void SetImage(int width, int height, const Color32* pixels) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void Upload(const Texture& texture, TextureState& state) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const Picture& picture = texture.GetPicture();
    const bool isTooLarge = std::max(picture.width, picture.height) > largest;
    if (isTooLarge && !state.isTooLarge) {
        Log::Error(fmt::format("The texture \"{}\" is {} x {}; this device takes {} at most",
                               texture.name, picture.width, picture.height, largest));
    }
    state.isTooLarge = isTooLarge;
    if (isTooLarge) {
        state.pixels.Set(sizeof kErrorColor);
        return SetImage(1, 1, &kErrorColor);
    }
    state.pixels.Set(static_cast<std::size_t>(picture.width) *
                     static_cast<std::size_t>(picture.height) * sizeof(Color32));
    SetImage(picture.width, picture.height,
             picture.pixels.empty() ? nullptr : picture.pixels.data());
}

void SetSampling(const Texture& texture) {
    const GLint filter = texture.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture.wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void MakeFramebuffer(const RenderTexture& target, TextureState& state) {
    glBindFramebuffer(GL_FRAMEBUFFER, state.framebuffer.emplace());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, state.name, 0);
    if (target.HasDepth()) {
        glBindRenderbuffer(GL_RENDERBUFFER, state.depth.emplace());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.Width(),
                              target.Height());
        // A depth of 24 bits takes a word a pixel.
        state.depthBytes.Set(static_cast<std::size_t>(target.Width()) *
                             static_cast<std::size_t>(target.Height()) * 4);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  *state.depth);
    }
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The window's is 0. None for a target too large for the device.
std::optional<GLuint> FramebufferOf(const RenderTexture& target) {
    if (target.IsWindow()) return 0;
    TextureState& state = StateOf<TextureState>(target);
    if (!state.framebuffer) {
        BindTexture(target, 0);
        if (state.isTooLarge) return std::nullopt;
        MakeFramebuffer(target, state);
    }
    return *state.framebuffer;
}

// One input of each vertex, one after the other, padded with zeros to the size that is sent.
template <std::size_t kStored, std::size_t kSent>
void Pack(const std::byte* vertex, std::size_t count, std::size_t stride, std::byte* out) {
    for (const std::byte* end = vertex + count * stride; vertex != end; vertex += stride) {
        std::memcpy(out, vertex, kStored);
        if constexpr (kSent > kStored) std::memset(out + kStored, 0, kSent - kStored);
        out += kSent;
    }
}

// The inputs that the vertices of the kit have, with copies whose sizes the compiler knows: a
// colour, a position or a normal, a tangent or a coordinate of four, and a lean vertex's
// coordinate of two that the shaders read as four.
struct FixedPacking {
    std::size_t stored;
    std::size_t sent;
    void (*pack)(const std::byte* vertex, std::size_t count, std::size_t stride, std::byte* out);
};

constexpr FixedPacking kFixedPackings[] = {
    {.stored = 4, .sent = 4, .pack = &Pack<4, 4>},
    {.stored = 12, .sent = 12, .pack = &Pack<12, 12>},
    {.stored = 16, .sent = 16, .pack = &Pack<16, 16>},
    {.stored = 8, .sent = 16, .pack = &Pack<8, 16>},
};

void Pack(const DeviceMesh::VertexBytes& vertices, VertexRange range,
          const VertexLayout::Input& input, std::size_t sent, std::byte* out) {
    const std::byte* first =
        vertices.data + (range.first - vertices.held.first) * vertices.layout.stride + input.offset;
    const std::size_t count = range.end - range.first, stride = vertices.layout.stride;
    for (const FixedPacking& packing : kFixedPackings) {
        if (packing.stored == input.size && packing.sent == sent) {
            return packing.pack(first, count, stride, out);
        }
    }
    for (std::size_t i = 0; i < count; ++i, first += stride, out += sent) {
        std::memcpy(out, first, std::min(input.size, sent));
        if (sent > input.size) std::memset(out + input.size, 0, sent - input.size);
    }
}

// Makes room on the device for every vertex of the stream, and takes its stale range.
VertexRange BeginSending(std::size_t location, std::size_t count, MeshState::Stream& stream) {
    const std::size_t size = kAttributes[location].Size();
    glBindBuffer(GL_ARRAY_BUFFER, *stream.buffer);
    if (count != stream.capacity) {
        stream.capacity = count;
        stream.bytes.Set(stream.capacity * size);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream.capacity * size), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    const VertexRange stale = std::exchange(stream.stale, {});
    vertexBytesSent += static_cast<std::int64_t>((stale.end - stale.first) * size);
    return stale;
}

// Where the packed vertices of one stream go: the device's buffer, mapped, or else memory that is
// copied there when they are all packed.
class Sending {
public:
    Sending() = default;
    Sending(std::size_t location, VertexRange stale) { Begin(location, stale); }

    void Begin(std::size_t location, VertexRange stale) {
        location_ = location;
        stale_ = stale;
        const auto bytes = static_cast<GLsizeiptr>(Bytes());
        out_ = static_cast<std::byte*>(
            glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(stale.first * Size()), bytes,
                             GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT));
        if (!out_) {
            copy_.resize(Bytes());
            out_ = copy_.data();
        }
    }

    std::size_t Location() const { return location_; }
    VertexRange Stale() const { return stale_; }
    std::size_t Size() const { return kAttributes[location_].Size(); }
    // Where vertex `first` of the mesh goes.
    std::byte* Out(std::size_t first) const { return out_ + (first - stale_.first) * Size(); }

    // With its buffer bound.
    void Finish() {
        if (copy_.empty()) {
            glUnmapBuffer(GL_ARRAY_BUFFER);
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(stale_.first * Size()),
                            static_cast<GLsizeiptr>(Bytes()), copy_.data());
        }
    }

private:
    std::size_t Bytes() const { return (stale_.end - stale_.first) * Size(); }

    std::size_t location_ = 0;
    VertexRange stale_;
    std::byte* out_ = nullptr;
    std::vector<std::byte> copy_;
};

// Packs one input of the stale vertices straight into the device's buffer.
void Send(std::size_t location, const DeviceMesh::VertexBytes& vertices,
          MeshState::Stream& stream) {
    const VertexRange stale = BeginSending(location, vertices.count, stream);
    if (stale.IsEmpty()) return;
    Sending sending(location, stale);
    Pack(vertices, stale, vertices.layout.inputs[location], sending.Size(),
         sending.Out(stale.first));
    sending.Finish();
}

VertexRange Overlap(VertexRange a, VertexRange b) {
    return {std::max(a.first, b.first), std::min(a.end, b.end)};
}

// For a mesh that writes its vertices when they are sent: it writes each of them once, a piece at
// a time, and every stale stream is packed from that piece.
void SendWritten(const DeviceMesh& mesh, std::span<const std::uint32_t> locations,
                 MeshState& state) {
    constexpr std::size_t kPiece = 1024;
    const DeviceMesh::VertexBytes vertices = mesh.DeviceVertices();
    std::array<Sending, std::size(kAttributes)> all;
    std::size_t count = 0;
    VertexRange written;
    for (const std::uint32_t location : locations) {
        const VertexRange stale = BeginSending(location, vertices.count, state.streams[location]);
        if (stale.IsEmpty()) continue;
        all[count++].Begin(location, stale);
        written.Add(stale);
    }
    const std::span<Sending> sendings = std::span(all).first(count);
    // The meshes are drawn on the main thread alone.
    static std::vector<std::byte> piece;
    piece.resize(kPiece * vertices.layout.stride);
    for (std::size_t first = written.first; first < written.end; first += kPiece) {
        const VertexRange range{first, std::min(first + kPiece, written.end)};
        std::uint32_t inputs = 0;
        for (const Sending& sending : sendings) {
            if (!Overlap(sending.Stale(), range).IsEmpty()) inputs |= 1u << sending.Location();
        }
        if (!inputs) continue;
        mesh.WriteVertices(range, inputs, piece.data());
        const DeviceMesh::VertexBytes written{piece.data(), range.end - range.first,
                                              vertices.layout, range, inputs};
        for (const Sending& sending : sendings) {
            const VertexRange both = Overlap(sending.Stale(), range);
            if (both.IsEmpty()) continue;
            Pack(written, both, vertices.layout.inputs[sending.Location()], sending.Size(),
                 sending.Out(both.first));
        }
    }
    for (Sending& sending : sendings) {
        glBindBuffer(GL_ARRAY_BUFFER, *state.streams[sending.Location()].buffer);
        sending.Finish();
    }
}

std::uint32_t StoredInputs(const VertexLayout& layout) {
    std::uint32_t stored = 0;
    for (std::uint32_t location = 0; location < layout.inputs.size(); ++location) {
        if (layout.inputs[location].size != 0) stored |= 1u << location;
    }
    return stored;
}

}  // namespace

void HeldBytes::Set(std::size_t bytes) {
    deviceBytesHeld += static_cast<std::int64_t>(bytes) - static_cast<std::int64_t>(bytes_);
    bytes_ = bytes;
}

std::int64_t DeviceBytesHeld() { return deviceBytesHeld; }

std::int64_t DeviceVertexBytesSent() { return vertexBytesSent; }

std::string DeclareVertexInputs() {
    std::string inputs;
    for (int location = 0; const Attribute& attribute : kAttributes) {
        inputs += fmt::format("layout(location = {}) in {};\n", location++, attribute.declaration);
    }
    return inputs;
}

void BindTexture(const Texture& texture, int unit) {
    TextureState& state = StateOf<TextureState>(texture);
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, state.name);
    if (std::exchange(state.version, texture.Version()) != texture.Version()) {
        Upload(texture, state);
    }
    const std::pair sampling(texture.filterMode, texture.wrapMode);
    if (std::exchange(state.sampling, sampling) != sampling) SetSampling(texture);
}

bool BindTarget(const RenderTexture& target) {
    const std::optional<GLuint> framebuffer = FramebufferOf(target);
    if (framebuffer) glBindFramebuffer(GL_FRAMEBUFFER, *framebuffer);
    return framebuffer.has_value();
}

void CopyPixels(const RenderTexture& source, const RenderTexture& destination) {
    const std::optional<GLuint> from = FramebufferOf(source);
    const std::optional<GLuint> to = FramebufferOf(destination);
    if (!from || !to) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, *from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, *to);
    glBlitFramebuffer(0, 0, source.Width(), source.Height(), 0, 0, destination.Width(),
                      destination.Height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

bool BindMesh(const DeviceMesh& mesh, std::uint32_t attributes) {
    MeshState& state = StateOf<MeshState>(mesh);
    glBindVertexArray(state.layout);
    const DeviceMesh::VertexBytes vertices = mesh.DeviceVertices();
    const std::span<const std::uint32_t> indices = mesh.DeviceIndices();
    const DeviceMesh::Rewritten rewritten = mesh.TakeRewritten();
    if (state.version != mesh.Version()) {
        state.version = mesh.Version();
        // Quads' indices stay within their vertices.
        state.isBroken = !mesh.HasQuadIndices() && !indices.empty() &&
                         std::ranges::max(indices) >= vertices.count;
        if (state.isBroken) {
            Log::Error(fmt::format("The mesh \"{}\" has a triangle without its vertices",
                                   mesh.MeshName()));
        } else if (mesh.HasQuadIndices()) {
            state.indexBytes.Set(0);
            BindQuadIndices(indices);
        } else {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state.indices);
            state.indexBytes.Set(indices.size_bytes());
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()),
                         indices.data(), GL_DYNAMIC_DRAW);
        }
        for (MeshState::Stream& stream : state.streams) stream.stale = {0, vertices.count};
    } else {
        for (std::uint32_t location = 0; location < state.streams.size(); ++location) {
            state.streams[location].stale.Add(rewritten[location]);
        }
    }
    if (state.isBroken) return false;

    const std::uint32_t stored = StoredInputs(vertices.layout);
    std::array<std::uint32_t, std::size(kAttributes)> toWrite{};
    std::size_t writing = 0;
    for (std::uint32_t location = 0; location < std::size(kAttributes); ++location) {
        const std::uint32_t bit = 1u << location;
        // What the vertices leave out reads as zero, from the input's value outside any array.
        if (!(attributes & bit) || !(stored & bit)) {
            if (state.enabled & bit) glDisableVertexAttribArray(location);
            if (attributes & bit) glVertexAttrib4f(location, 0, 0, 0, 0);
            continue;
        }
        MeshState::Stream& stream = state.streams[location];
        if (!stream.buffer) {
            stream.buffer.emplace();
            glBindBuffer(GL_ARRAY_BUFFER, *stream.buffer);
            const Attribute& attribute = kAttributes[location];
            glVertexAttribPointer(location, attribute.size, attribute.type,
                                  attribute.type != GL_FLOAT, 0, nullptr);
        }
        if (!stream.stale.IsEmpty()) {
            if (vertices.Holds(stream.stale, location)) {
                Send(location, vertices, stream);
            } else {
                toWrite[writing++] = location;
            }
        }
        if (!(state.enabled & bit)) glEnableVertexAttribArray(location);
    }
    if (writing) SendWritten(mesh, std::span(toWrite).first(writing), state);
    mesh.AfterSending();
    state.enabled = attributes & stored;
    return true;
}

}  // namespace tarvo::engine
