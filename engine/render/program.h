// One variant of a shader, compiled for the device. For the renderer's own use.
#pragma once

#include "engine/render/device_objects.h"
#include "engine/render/shader.h"

namespace tarvo::engine {

class Program {
public:
    struct Uniform {
        PropertyId id;
        int location;
        unsigned type;
        // For a vector that nobody sets.
        Vector4 unset;
    };

    // Compiled on first use. Null if it does not compile, which is logged once for each shader.
    // `isSourceOne` says whether the draw blends with a source factor of One, which the shader
    // sees as BLEND_SOURCE_ONE: a material's choice of factor thus costs no test per pixel.
    static const Program* Of(const Shader& shader, const std::vector<std::string>& keywords,
                             int pass, bool isSourceOne);

    // An Error with the compiler's message.
    Program(const std::string& defines, const std::string& source);

    DeviceName name;
    std::vector<Uniform> uniforms;
    // A bit for each vertex input that it reads, by location.
    std::uint32_t attributes = 0;

private:
    void ListUniforms();
    void ListAttributes();
};

}  // namespace tarvo::engine
