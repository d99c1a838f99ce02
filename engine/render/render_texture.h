// A texture that is drawn into, with eight bits a channel. Its pixels exist on the device only.
#pragma once

#include "engine/content/texture.h"

namespace tarvo::engine {

class RenderTexture final : public Texture {
public:
    // An Error for a side that is below 1 or above Picture::kLargestSide. Any depth bits give it a
    // depth buffer.
    RenderTexture(int width, int height, int depthBits = 0);

    static void Describe(Class<RenderTexture>& c);

    // One that nobody else holds, with whatever was last drawn into it. Letting go of it gives it
    // back; it is freed once it has not been asked for in a few frames.
    static std::shared_ptr<RenderTexture> Temporary(int width, int height, int depthBits = 0);

    bool HasDepth() const { return hasDepth_; }
    // Stands for the window's own framebuffer, which cannot be sampled as a texture.
    bool IsWindow() const { return isWindow_; }

private:
    friend class Display;

    bool hasDepth_;
    bool isWindow_ = false;
};

}  // namespace tarvo::engine
