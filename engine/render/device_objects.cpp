#include "engine/render/device_objects.h"

#include <GLES3/gl3.h>
#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "engine/base/log.h"

namespace tarvo::engine {
namespace {

constexpr Color32 kErrorColor{255, 0, 255, 255};

struct Attribute {
    // In bytes, for one vertex.
    std::size_t Size() const { return type == GL_FLOAT ? size * sizeof(float) : size; }

    const char* declaration;
    int size;
    std::size_t offset;
    GLenum type = GL_FLOAT;
};

constexpr Attribute kAttributes[] = {
    {"vec3 aPosition", 3, offsetof(Vertex, position)},
    {"vec3 aNormal", 3, offsetof(Vertex, normal)},
    {"vec4 aTangent", 4, offsetof(Vertex, tangent)},
    {"vec4 aColor", 4, offsetof(Vertex, color), GL_UNSIGNED_BYTE},
    {"vec4 aUv0", 4, offsetof(Vertex, uv0)},
    {"vec4 aUv1", 4, offsetof(Vertex, uv1)},
    {"vec4 aUv2", 4, offsetof(Vertex, uv2)},
    {"vec4 aUv3", 4, offsetof(Vertex, uv3)},
};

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
    std::optional<std::uint32_t> version;
    std::optional<std::pair<FilterMode, WrapMode>> sampling;
    bool isTooLarge = false;

    // Of a render texture, once it has been drawn into.
    std::optional<Generated<glGenFramebuffers, glDeleteFramebuffers>> framebuffer;
    std::optional<Generated<glGenRenderbuffers, glDeleteRenderbuffers>> depth;
};

// Each attribute has a buffer of its own, filled when a program first reads it and then sent only
// the vertices that have changed since. The triangles are sent with every other edit.
struct MeshState : DeviceState {
    struct Stream {
        std::optional<Generated<glGenBuffers, glDeleteBuffers>> buffer;
        std::size_t capacity = 0;
        VertexRange stale;
    };

    MeshState() { glBindVertexArray(layout); }

    Generated<glGenVertexArrays, glDeleteVertexArrays> layout;
    Generated<glGenBuffers, glDeleteBuffers> indices;
    std::array<Stream, std::size(kAttributes)> streams;
    std::uint32_t enabled = 0;
    std::optional<std::uint32_t> version;
    bool isBroken = false;
};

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
    if (isTooLarge) return SetImage(1, 1, &kErrorColor);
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

template <std::size_t kSize>
void Pack(std::span<const Vertex> vertices, std::size_t offset, std::byte* out) {
    for (const Vertex& vertex : vertices) {
        std::memcpy(out, reinterpret_cast<const std::byte*>(&vertex) + offset, kSize);
        out += kSize;
    }
}

// Packs one attribute of the stale vertices and sends it.
void Send(const Attribute& attribute, const std::vector<Vertex>& vertices,
          MeshState::Stream& stream) {
    static std::vector<std::byte> packed;
    const std::size_t size = attribute.Size();
    const auto [first, end] = std::exchange(stream.stale, {});
    const std::span stale = std::span(vertices).subspan(first, end - first);
    packed.resize(stale.size() * size);
    switch (size) {
        case 4: Pack<4>(stale, attribute.offset, packed.data()); break;
        case 12: Pack<12>(stale, attribute.offset, packed.data()); break;
        default: Pack<16>(stale, attribute.offset, packed.data()); break;
    }
    glBindBuffer(GL_ARRAY_BUFFER, *stream.buffer);
    if (vertices.size() != stream.capacity) {
        stream.capacity = vertices.size();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream.capacity * size), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * size),
                    static_cast<GLsizeiptr>(packed.size()), packed.data());
}

template <class T>
void Fill(GLenum buffer, const std::vector<T>& items, GLenum usage) {
    glBufferData(buffer, static_cast<GLsizeiptr>(items.size() * sizeof(T)), items.data(), usage);
}

}  // namespace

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

bool BindMesh(const Mesh& mesh, std::uint32_t attributes) {
    MeshState& state = StateOf<MeshState>(mesh);
    glBindVertexArray(state.layout);
    const auto& [vertices, indices] = mesh.GetGeometry();
    const VertexRange rewritten = mesh.TakeRewritten();
    if (state.version != mesh.Version()) {
        state.version = mesh.Version();
        state.isBroken = !indices.empty() && std::ranges::max(indices) >= vertices.size();
        if (state.isBroken) {
            Log::Error("The mesh \"" + mesh.name + "\" has a triangle without its vertices");
        } else {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state.indices);
            Fill(GL_ELEMENT_ARRAY_BUFFER, indices, GL_DYNAMIC_DRAW);
        }
        for (MeshState::Stream& stream : state.streams) stream.stale = {0, vertices.size()};
    } else {
        for (MeshState::Stream& stream : state.streams) stream.stale.Add(rewritten);
    }
    if (state.isBroken) return false;

    for (std::uint32_t location = 0; location < std::size(kAttributes); ++location) {
        const std::uint32_t bit = 1u << location;
        if (!(attributes & bit)) {
            if (state.enabled & bit) glDisableVertexAttribArray(location);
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
        if (!stream.stale.IsEmpty()) Send(kAttributes[location], vertices, stream);
        if (!(state.enabled & bit)) glEnableVertexAttribArray(location);
    }
    state.enabled = attributes;
    return true;
}

}  // namespace tarvo::engine
