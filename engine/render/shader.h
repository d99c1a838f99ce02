// The source of a drawing program, and how its result is blended. It is compiled when it is first
// drawn with, once for each set of keywords. docs/formats/shaders.md describes the files.
#pragma once

#include <optional>

#include "engine/content/asset_format.h"
#include "engine/render/property_block.h"

namespace tarvo::engine {

// Numbered as the float properties that choose one count them.
enum class BlendFactor { Zero, One, SrcAlpha, OneMinusSrcAlpha, SrcColor, DstColor };
enum class DepthMode { Off, Test, Write };

class Shader final : public Asset {
public:
    struct Blend {
        BlendFactor factor;
        // If set, each material chooses the factor with this float.
        std::optional<PropertyId> property = std::nullopt;
    };

    static void Describe(Class<Shader>& c);

    // The built-in resource "shaders/<name>"; null if there is none.
    static std::shared_ptr<Shader> Find(std::string_view name);

    // An Error names the line of a directive that is wrong. `include` gives a named file's text.
    static std::shared_ptr<Shader> Parse(std::string_view text,
                                         const Callback<std::string(const std::string&)>& include);

    // The global level of detail, which every shader sees as SHADER_LEVEL.
    static inline int globalLevel = 400;

    std::string source;
    Blend blendSource{BlendFactor::SrcAlpha};
    Blend blendDestination{BlendFactor::OneMinusSrcAlpha};
    DepthMode depth = DepthMode::Test;
    PropertyBlock defaults;

    mutable std::unique_ptr<Texture::DeviceCopy> deviceCopy;
};

}  // namespace tarvo::engine
