/*
 * Turns draw calls into OpenGL ES commands. Making a Painter binds its target and sets the
 * viewport; Draw then picks a program for the material, binds the mesh, sets the blend and depth
 * state and fills the uniforms. All of this is state of the one GL context, not of the painter, so
 * a second painter redirects what the first would draw. If the target cannot be bound, clearing
 * and drawing do nothing, while Read throws. Blit and Read are built on painters of their own.
 */
#include "engine/render/painter.h"

#include <GLES3/gl3.h>

#include <glm/ext/matrix_clip_space.hpp>

#include "engine/base/error.h"
#include "engine/render/program.h"
#include "engine/scene/time.h"

namespace tarvo::engine {
namespace {

// These two are in the code because they must work whatever the content holds.
constexpr std::string_view kErrorShader = R"(
#ifdef VERTEX
void main() { gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0); }
#else
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
#endif
)";

// The position goes out as clip coordinates without any matrix, which works because the mesh it is
// drawn with already spans -1 to 1. One and Zero replace what the target held, alpha included.
constexpr std::string_view kCopyShader = R"(
#blend One Zero
#depth Off
VARYING vec2 vUv;
#ifdef VERTEX
void main() { vUv = aUv0.xy; gl_Position = vec4(aPosition, 1.0); }
#else
uniform sampler2D _MainTex;
void main() { fragColor = texture(_MainTex, vUv); }
#endif
)";

// In the order of BlendFactor.
constexpr GLenum kFactors[] = {GL_ZERO,      GL_ONE,      GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                               GL_SRC_COLOR, GL_DST_COLOR};

// Overlays are flat, but what is rotated in them sticks out.
constexpr float kOverlayDepth = 1e5f;

struct BuiltIn {
    // The rectangle starts at (-1, -1) and is 2 wide and high, so it fills clip space, and its
    // texture coordinates run from 0 to 1 across it.
    BuiltIn() { fullView.Edit().AddQuad({-1, -1, 2, 2}, ToColor32(Color::White()), {0, 0, 1, 1}); }

    std::shared_ptr<Shader> error = Shader::Parse(kErrorShader, nullptr);
    Material copy{Shader::Parse(kCopyShader, nullptr)};
    Mesh fullView;
    PropertyId model = "uModel";
    PropertyId viewProjection = "uViewProjection";
    PropertyId targetSize = "uTargetSize";
    PropertyId time = "uTime";
};

// Made on first use and never deleted, so its destructors do not run at exit, whatever the order
// in which other statics go.
const BuiltIn& BuiltIns() {
    static const auto* const builtIn = new BuiltIn;
    return *builtIn;
}

std::int64_t drawCallCount = 0;

// A factor taken from a property is clamped to the table: 7 becomes 5, GL_DST_COLOR, and -1
// becomes 0, GL_ZERO.
GLenum FactorOf(const Shader::Blend& blend, const Material& material) {
    const int factor = blend.property ? TruncateToInt(material.GetFloat(*blend.property))
                                      : static_cast<int>(blend.factor);
    return kFactors[Clamp<int>(factor, 0, std::size(kFactors) - 1)];
}

void Switch(GLenum capability, bool on) { on ? glEnable(capability) : glDisable(capability); }

// With a source factor of GL_SRC_ALPHA, alpha uses GL_ONE instead: half coverage over an opaque
// pixel gives 0.5 * 1 + 1 * 0.5 = 1, where the colour's factors would give 0.5 * 0.5 + 1 * 0.5 =
// 0.75.
void SetState(const Shader& shader, GLenum source, GLenum destination) {
    // One and Zero give the source unchanged, so blending can be off.
    Switch(GL_BLEND, source != GL_ONE || destination != GL_ZERO);
    // Coverage adds up, so that what is drawn over something opaque leaves it opaque.
    glBlendFuncSeparate(source, destination, source == GL_SRC_ALPHA ? GL_ONE : source, destination);
    Switch(GL_DEPTH_TEST, shader.depth != DepthMode::Off);
    // Equal depths pass, so that a later draw of the same surface is not rejected.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(shader.depth == DepthMode::Write);
}

// The call's overrides win over the material, which falls back to the shader's default. Null means
// that none of them has a value.
const PropertyBlock::Data* FindValue(const DrawCall& call, PropertyId id) {
    const PropertyBlock::Data* const value = call.overrides ? call.overrides->Find(id) : nullptr;
    return value ? value : call.material->Find(id);
}

// White stands in for none, and for the target, which cannot be read while it is drawn into.
const Texture& TextureFor(const DrawCall& call, PropertyId id, const Texture& target) {
    // The call's main texture stands before any property, but only for the main texture's id. If
    // it has been destroyed the result is white, not the material's own texture.
    const Texture* texture = id == MainTextureId() ? call.mainTexture : nullptr;
    if (!texture) texture = ValueOr<std::shared_ptr<Texture>>(FindValue(call, id), nullptr).get();
    return texture && !texture->IsDestroyed() && texture != &target ? *texture : *Texture::White();
}

// Vectors of two and three components take the first ones of a Vector4. A uniform of a type not
// listed here is not set.
void SetUniform(const Program::Uniform& uniform, const PropertyBlock::Data* value) {
    const Vector4 vector = ValueOr(value, uniform.unset);
    switch (uniform.type) {
        case GL_FLOAT: return glUniform1f(uniform.location, ValueOr(value, 0.0f));
        case GL_FLOAT_VEC2: return glUniform2fv(uniform.location, 1, &vector.x);
        case GL_FLOAT_VEC3: return glUniform3fv(uniform.location, 1, &vector.x);
        case GL_FLOAT_VEC4: return glUniform4fv(uniform.location, 1, &vector.x);
        case GL_FLOAT_MAT4:
            const Matrix4 matrix = ValueOr(value, Matrix4(1));
            return glUniformMatrix4fv(uniform.location, 1, GL_FALSE, &matrix[0].x);
    }
}

}  // namespace

Painter::Painter(const RenderTexture& target, const Matrix4& viewProjection)
    : target_(target), viewProjection_(viewProjection) {
    // Checked first, so that a destroyed target neither opens the device nor changes what is
    // bound.
    if (target.IsDestroyed()) throw Error("the render texture has been destroyed");
    Display::Open();
    isUsable_ = BindTarget(target);
    glViewport(0, 0, target.Width(), target.Height());
}

// On a target 200 pixels wide, x = 100 lands at 0 in clip space. Depth maps to -1 to 1, the range
// that OpenGL ES clips to.
Painter::Painter(const RenderTexture& target)
    : Painter(target, glm::orthoLH_NO<float>(0, target.Width(), 0, target.Height(), -kOverlayDepth,
                                             kOverlayDepth)) {}

void Painter::Clear(Color color) {
    if (!isUsable_) return;
    // glClear obeys the depth mask, which a draw that does not write depth leaves off. Without
    // this the old depth would stay.
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Painter::ClearDepth() {
    if (!isUsable_) return;
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

// The call must have a material and a mesh, since both are dereferenced unchecked. Its firstIndex
// counts indices, while GL wants bytes: 6 becomes an offset of 24.
void Painter::Draw(const DrawCall& call) {
    if (!isUsable_ || call.indexCount == 0) return;
    const Material& material = *call.material;
    const Shader* shader = material.shader.get();
    GLenum source = shader ? FactorOf(shader->blendSource, material) : GL_ZERO;
    GLenum destination = shader ? FactorOf(shader->blendDestination, material) : GL_ZERO;
    const Program* program =
        shader ? Program::Of(*shader, material.Keywords(), call.pass, source == GL_ONE) : nullptr;
    // Reached without a shader or when its variant did not compile. The factors are worked out
    // again because those above belong to the shader being replaced.
    if (!program) {
        shader = BuiltIns().error.get();
        source = FactorOf(shader->blendSource, material);
        destination = FactorOf(shader->blendDestination, material);
        program = Program::Of(*shader, {}, 0, source == GL_ONE);
        if (!program) return;
    }
    // Comes after the choice of program, whose attributes tell which inputs the mesh has to
    // supply.
    if (!BindMesh(*call.mesh, program->attributes)) return;
    // The glUniform calls write to the program in use, so this must precede SetUniforms.
    glUseProgram(program->name);
    SetState(*shader, source, destination);
    SetUniforms(*program, call);
    // No flush here: the frame goes to the device whole, when it is presented. A flush in the
    // middle of a frame would split a tiled GPU's render pass and cost every device CPU.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(call.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(call.firstIndex * sizeof(std::uint32_t)));
    // Draws that returned early are not counted.
    ++drawCallCount;
}

void Painter::SetUniforms(const Program& program, const DrawCall& call) const {
    const BuiltIn& builtIn = BuiltIns();
    int unit = 0;
    for (const Program::Uniform& uniform : program.uniforms) {
        if (uniform.type == GL_SAMPLER_2D) {
            // Each sampler gets the next texture unit, 0, 1 and so on, in the order of the
            // program's list.
            BindTexture(TextureFor(call, uniform.id, target_), unit);
            glUniform1i(uniform.location, unit++);
        } else if (uniform.id == builtIn.model) {
            // The engine's own uniforms are matched before the properties, so a property of the
            // same name has no effect on them.
            glUniformMatrix4fv(uniform.location, 1, GL_FALSE, &call.model[0].x);
        } else if (uniform.id == builtIn.viewProjection) {
            glUniformMatrix4fv(uniform.location, 1, GL_FALSE, &viewProjection_[0].x);
        } else if (uniform.id == builtIn.targetSize) {
            glUniform2f(uniform.location, target_.Width(), target_.Height());
        } else if (uniform.id == builtIn.time) {
            glUniform1f(uniform.location, static_cast<float>(Time::Now()));
        } else {
            SetUniform(uniform, FindValue(call, uniform.id));
        }
    }
}

void Painter::Blit(const Texture& source, const RenderTexture& destination,
                   const Material* material, int pass) {
    // The window's pixels are read as they are, never sampled.
    if (const auto* window = dynamic_cast<const RenderTexture*>(&source);
        window && window->IsWindow()) {
        // A material has to sample its source, so the window is first copied into a temporary
        // texture. The inner call has no material and takes the branch below.
        if (material) {
            const auto copy = RenderTexture::Temporary(window->Width(), window->Height());
            Blit(*window, *copy);
            return Blit(*copy, destination, material, pass);
        }
        Painter(destination, Matrix4(1)).ClearDepth();
        return CopyPixels(*window, destination);
    }
    // The identity leaves the full-view quad's coordinates as they are. Only the depth is cleared:
    // the material may blend with the colours already there.
    Painter painter(destination, Matrix4(1));
    painter.ClearDepth();
    painter.Draw({.mesh = &BuiltIns().fullView,
                  .indexCount = BuiltIns().fullView.GetGeometry().indices.size(),
                  .material = material ? material : &BuiltIns().copy,
                  .mainTexture = &source,
                  .pass = pass});
}

// The painter is made for its binding, since glReadPixels reads the bound framebuffer. Rows come
// bottom first, four bytes a pixel, so a row always meets GL's default alignment of 4.
Picture Painter::Read(const RenderTexture& source) {
    const Painter painter(source);
    if (!painter.isUsable_) throw Error("the render texture is too large for this device");
    Picture picture(source.Width(), source.Height());
    glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.pixels.data());
    return picture;
}

std::int64_t Painter::DrawCallCount() { return drawCallCount; }

}  // namespace tarvo::engine
