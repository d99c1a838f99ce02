/*
 * Compiles a shader's source into GL programs, one for each combination of keywords, pass, level
 * and source blending that is asked for, and keeps them in the shader's device state. Program::Of
 * searches that state first and builds only what is new. Building compiles the same source twice,
 * once for each stage with different defines, links the result, then lists the uniforms and
 * attributes that the painter fills. Compile and link errors travel as Error up to Of, which turns
 * them into null.
 */
#include "engine/render/program.h"

#include <GLES3/gl3.h>
#include <fmt/core.h>

#include "engine/base/error.h"
#include "engine/base/log.h"

namespace tarvo::engine {
namespace {

// The version directive must come first in the text, so no line break may precede it. Both stages
// share these uniforms, whose names the painter matches.
constexpr std::string_view kPreamble = R"(#version 300 es
precision highp float;
precision highp int;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec2 uTargetSize;
uniform float uTime;
)";

// The fields before `program` are the key. A null program marks a variant that failed, so that it
// is not compiled again at each draw.
struct Variant {
    std::vector<std::string> keywords;
    int pass;
    int level;
    bool isSourceOne;
    std::unique_ptr<Program> program;
};

struct ShaderState : DeviceState {
    std::vector<Variant> variants;
    bool hasFailed = false;
};

// Serves shaders and programs alike through the two GL functions passed in. A log longer than 2047
// characters is cut.
template <auto kGetStatus, auto kGetLog>
void Check(GLuint object, GLenum step) {
    GLint succeeded = 0;
    kGetStatus(object, step, &succeeded);
    if (succeeded) return;
    char message[2048] = "";
    kGetLog(object, sizeof message, nullptr, message);
    throw Error(message);
}

// The shader object may be deleted on return: GL keeps it while it is attached. The #line
// directive restarts the count, so that errors name lines of the shader's own source, not of the
// preamble.
void AttachStage(GLuint program, GLenum stage, std::string_view header, std::string_view source) {
    const DeviceName shader(glCreateShader(stage), glDeleteShader);
    const std::string text = fmt::format("{}{}#line 1 0\n{}", kPreamble, header, source);
    const char* const characters = text.c_str();
    glShaderSource(shader, 1, &characters, nullptr);
    glCompileShader(shader);
    Check<glGetShaderiv, glGetShaderInfoLog>(shader, GL_COMPILE_STATUS);
    glAttachShader(program, shader);
}

// Pass 1 at level 3 with the keyword GLOW defines PASS as 1, SHADER_LEVEL as 3 and GLOW as empty.
// Keywords go into the source as they are, so they must be identifiers.
std::string DefinesOf(const Variant& variant) {
    std::string defines =
        fmt::format("#define PASS {}\n#define SHADER_LEVEL {}\n", variant.pass, variant.level);
    if (variant.isSourceOne) defines += "#define BLEND_SOURCE_ONE\n";
    for (const std::string& keyword : variant.keywords) defines += "#define " + keyword + "\n";
    return defines;
}

}  // namespace

// Keywords are compared in order, so an unsorted list would make a second variant of the same
// program. The pointer returned stays good when the list grows, because each program has its own
// allocation.
const Program* Program::Of(const Shader& shader, const std::vector<std::string>& keywords, int pass,
                           bool isSourceOne) {
    ShaderState& state = StateOf<ShaderState>(shader);
    const int level = Shader::globalLevel;
    for (const Variant& known : state.variants) {
        if (known.pass == pass && known.level == level && known.isSourceOne == isSourceOne &&
            known.keywords == keywords) {
            return known.program.get();
        }
    }
    // Added before compiling, so that a failure leaves its null entry behind.
    Variant& variant =
        state.variants.emplace_back(Variant{keywords, pass, level, isSourceOne, nullptr});
    try {
        variant.program = std::make_unique<Program>(DefinesOf(variant), shader.source);
    } catch (const Error& error) {
        // Only the first failure of a shader is logged, whichever variant it was.
        if (std::exchange(state.hasFailed, true)) return nullptr;
        Log::Error(
            fmt::format("The shader \"{}\" does not compile: {}", shader.name, error.what()));
        return nullptr;
    }
    return variant.program.get();
}

// VARYING becomes `out` in the vertex stage and `in` in the fragment stage, so one declaration
// serves both. If a step throws, the member `name` still deletes the program. The lists come last
// because locations exist only after linking.
Program::Program(const std::string& defines, const std::string& source)
    : name(glCreateProgram(), glDeleteProgram) {
    AttachStage(name, GL_VERTEX_SHADER,
                defines + "#define VERTEX\n#define VARYING out\n" + DeclareVertexInputs(), source);
    AttachStage(name, GL_FRAGMENT_SHADER,
                defines + "#define FRAGMENT\n#define VARYING in\nout vec4 fragColor;\n", source);
    glLinkProgram(name);
    Check<glGetProgramiv, glGetProgramInfoLog>(name, GL_LINK_STATUS);
    ListUniforms();
    ListAttributes();
}

void Program::ListAttributes() {
    GLint count = 0;
    glGetProgramiv(name, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i) {
        char attribute[256] = "";
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(name, i, sizeof attribute, nullptr, &size, &type, attribute);
        const GLint location = glGetAttribLocation(name, attribute);
        // Locations 0 and 4 give 1 + 16 = 17. Built-in inputs such as gl_VertexID have location -1
        // and are left out.
        if (location >= 0 && location < 32) attributes |= 1u << location;
    }
}

void Program::ListUniforms() {
    GLint count = 0;
    glGetProgramiv(name, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char uniform[256] = "";
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(name, i, sizeof uniform, nullptr, &size, &type, uniform);
        // Without a value a tiling means scale 1 and offset 0; zeros would shrink the whole
        // texture to a single point.
        const bool isTiling = std::string_view(uniform).ends_with("Tiling");
        uniforms.push_back({uniform, glGetUniformLocation(name, uniform), type,
                            isTiling ? Vector4(1, 1, 0, 0) : Vector4(0)});
    }
}

}  // namespace tarvo::engine
