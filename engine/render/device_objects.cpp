#include "engine/render/device_objects.h"

#include <GLES3/gl3.h>
#include <fmt/core.h>

#include <algorithm>
#include <optional>

#include "engine/base/log.h"

namespace tarvo::engine {
namespace {

constexpr Color32 kErrorColor{255, 0, 255, 255};

struct Attribute {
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

struct MeshState : DeviceState {
    MeshState();

    Generated<glGenVertexArrays, glDeleteVertexArrays> layout;
    Generated<glGenBuffers, glDeleteBuffers> vertices;
    Generated<glGenBuffers, glDeleteBuffers> indices;
    std::optional<std::uint32_t> version;
    bool isBroken = false;
};

MeshState::MeshState() {
    glBindVertexArray(layout);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    for (GLuint location = 0; const Attribute& attribute : kAttributes) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location++, attribute.size, attribute.type,
                              attribute.type != GL_FLOAT, sizeof(Vertex),
                              reinterpret_cast<const void*>(attribute.offset));
    }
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
    TextureState& state = StateOf<TextureState>(target);
    if (!state.framebuffer) {
        BindTexture(target, 0);
        if (state.isTooLarge) return false;
        MakeFramebuffer(target, state);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, *state.framebuffer);
    return true;
}

bool BindMesh(const Mesh& mesh) {
    MeshState& state = StateOf<MeshState>(mesh);
    glBindVertexArray(state.layout);
    if (state.version == mesh.Version()) return !state.isBroken;

    const GLenum usage = state.version ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    state.version = mesh.Version();
    const auto& [vertices, indices] = mesh.GetGeometry();
    state.isBroken = !indices.empty() && std::ranges::max(indices) >= vertices.size();
    if (state.isBroken) {
        Log::Error("The mesh \"" + mesh.name + "\" has a triangle without its vertices");
        return false;
    }
    glBindBuffer(GL_ARRAY_BUFFER, state.vertices);
    Fill(GL_ARRAY_BUFFER, vertices, usage);
    Fill(GL_ELEMENT_ARRAY_BUFFER, indices, usage);
    return true;
}

}  // namespace tarvo::engine
