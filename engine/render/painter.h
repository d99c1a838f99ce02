// Draws into a render texture, at once. Making one opens the device. Only the newest painter may be
// used, and not after a blit or a read.
#pragma once

#include "engine/render/drawable.h"
#include "engine/render/render_texture.h"

namespace tarvo::engine {

class Painter {
public:
    // An Error for a target that has been destroyed.
    Painter(const RenderTexture& target, const Matrix4& viewProjection);
    // In pixels from the target's bottom left corner.
    explicit Painter(const RenderTexture& target);

    // Clears the depth too.
    void Clear(Color color);
    void ClearDepth();
    void Draw(const DrawCall& call);

    // Stretches `source` over all of `destination`: as it is, or as the "_MainTex" of a material.
    static void Blit(const Texture& source, const RenderTexture& destination,
                     const Material* material = nullptr, int pass = 0);
    static Picture Read(const RenderTexture& source);

    // How many have been made so far.
    static std::int64_t DrawCallCount();

private:
    void SetUniforms(const class Program& program, const DrawCall& call) const;

    const RenderTexture& target_;
    Matrix4 viewProjection_;
    bool isUsable_;
};

}  // namespace tarvo::engine
