/*
 * Parses shader files into source for the compiler, plus settings for blending, depth and default
 * values. PrepareShader decodes the text first and leaves the parsing to a callback, which
 * receives the resolver that included files need. Parse goes line by line: ReadDirective takes the
 * engine's own directives and applies them to the shader, and the other lines pass into the source
 * unchanged.
 */
#include "engine/render/shader.h"

#include <fmt/core.h>

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "engine/base/files.h"
#include "engine/content/bundle.h"
#include "engine/reflect/class.h"

namespace tarvo::engine {
namespace {

// These follow the order of BlendFactor, and the names below that of DepthMode, because Named
// casts a place in the list to the enum: "SrcAlpha" is at 2, which is BlendFactor::SrcAlpha.
constexpr std::string_view kFactorNames[] = {"Zero",     "One",     "SrcAlpha", "OneMinusSrcAlpha",
                                             "SrcColor", "DstColor"};
constexpr std::string_view kDepthNames[] = {"Off", "Test", "Write"};

template <class E>
std::optional<E> Named(std::span<const std::string_view> names, std::string_view word) {
    const auto found = std::ranges::find(names, word);
    if (found == names.end()) return std::nullopt;
    return static_cast<E>(found - names.begin());
}

std::string NextWord(std::istream& line) {
    std::string word;
    // Takes a bare word, or one in double quotes, which may contain spaces. At the end of the line
    // the word stays empty, which matches no directive, factor or depth.
    line >> std::quoted(word);
    return word;
}

Shader::Blend ReadBlend(std::istream& line) {
    const std::string word = NextWord(line);
    // No factor's name starts with an underscore, so a property's name cannot be mistaken for one.
    if (word.starts_with('_')) return {BlendFactor::One, word};
    if (const auto factor = Named<BlendFactor>(kFactorNames, word)) return {*factor};
    throw Error("\"" + word + "\" is no blend factor");
}

DepthMode ReadDepth(std::istream& line) {
    if (const auto mode = Named<DepthMode>(kDepthNames, NextWord(line))) return *mode;
    throw Error("the depth is Off, Test or Write");
}

void ReadDefault(std::istream& line, PropertyBlock& defaults) {
    const std::string name = NextWord(line);
    Vector4 numbers;
    int count = 0;
    while (count < 4 && line >> numbers[count]) ++count;
    if (count != 1 && count != 4) throw Error("a default is a name and one or four numbers");
    // "#default _Cutoff 0.5" stores a float and "#default _Tint 1 0 0 1" a Vector4; two or three
    // numbers have already thrown.
    defaults.Set(name, count == 1 ? PropertyBlock::Data(numbers.x) : numbers);
}

// False for a line that is the compiler's to read.
bool ReadDirective(Shader& shader, const std::string& text,
                   const Callback<std::string(const std::string&)>& include) {
    std::istringstream line(text);
    const std::string directive = NextWord(line);
    if (directive == "#blend") {
        shader.blendSource = ReadBlend(line);
        shader.blendDestination = ReadBlend(line);
    } else if (directive == "#depth") {
        shader.depth = ReadDepth(line);
    } else if (directive == "#default") {
        ReadDefault(line, shader.defaults);
    } else if (directive == "#include") {
        // The included text counts its lines from 1 as source 1. The file itself is source 0, to
        // which Parse switches back after the directive.
        shader.source += "#line 1 1\n" + include(NextWord(line)) + "\n";
    } else {
        return false;
    }
    return true;
}

PreparedAsset PrepareShader(AssetFile file) {
    return {[text = DecodeText(file.bytes)](const AssetResolver& resolve) {
        const auto include = [&](const std::string& name) {
            return static_cast<TextAsset&>(*resolve({name, &TypeOf<TextAsset>()})).Text();
        };
        return std::vector<std::shared_ptr<Object>>{Shader::Parse(text, include)};
    }};
}

}  // namespace

void Shader::Describe(Class<Shader>& c) {
    c.Base<Asset>()
        .Summary("A program that the drawing device draws with, from the built-in resources.")
        .OnRegister([] { RegisterAssetFormat(".shader", &PrepareShader); })
        .Field("globalLevel", &Shader::globalLevel,
               "the level of detail that every shader sees as SHADER_LEVEL")
        .Static("Find", &Shader::Find, "the shader of a name, such as \"UI/VantuGraphic\", or nil")
        .Static(
            "PropertyId", [](std::string_view name) { return PropertyId(name).number; },
            "the number of a shader value's name, which materials take in place of the name");
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    auto shader = Resources::Load<Shader>(JoinPath("shaders", name));
    // The name is the one asked for, without the "shaders" folder.
    if (shader) shader->name = name;
    return shader;
}

std::shared_ptr<Shader> Shader::Parse(std::string_view text,
                                      const Callback<std::string(const std::string&)>& include) {
    auto shader = std::make_shared<Shader>();
    // Set before the lines are read, so that a #default for _Color replaces it.
    shader->defaults.SetColor(MainColorId(), Color::White());
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        try {
            // The compiler's messages keep the file's line numbers.
            const bool isOurs = ReadDirective(*shader, line, include);
            shader->source += isOurs ? fmt::format("#line {} 0\n", number + 1) : line + "\n";
        } catch (const Error& error) {
            // Errors thrown by `include` pass through here too, and so name the line of the
            // #include.
            throw Error(fmt::format("line {}: {}", number, error.what()));
        }
    }
    return shader;
}

}  // namespace tarvo::engine
