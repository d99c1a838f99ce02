/*
 * Makes textures to draw into, and lends short-lived ones from a pool. Temporary looks for a
 * pooled texture of the right size and depth that only the pool still holds, and makes one if
 * there is none; the caller returns it just by dropping its pointer. Once the pool has been used,
 * a listener in the Present phase drops the entries that have not been asked for lately.
 */
#include "engine/render/render_texture.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/reflect/class.h"
#include "engine/render/display.h"
#include "engine/render/painter.h"
#include "engine/scene/frame.h"
#include "engine/scene/time.h"

namespace tarvo::engine {
namespace {

// A texture last asked for in frame 10 stays through frame 18, as 18 - 10 is not above 8, and goes
// in frame 19.
constexpr int kFramesKept = 8;

struct Pooled {
    std::shared_ptr<RenderTexture> texture;
    std::int64_t lastAsked;
};

std::vector<Pooled>& Pool() {
    static auto* const pool = [] {
        Frame::Listen(FramePhase::Present, [] {
            // Who holds the texture does not matter here: one still in use leaves the pool but
            // lives on with its holder, and is freed when let go.
            const auto isIdle = [](Pooled& p) { return Time::Frame() - p.lastAsked > kFramesKept; };
            std::erase_if(Pool(), isIdle);
        });
        return new std::vector<Pooled>;
    }();
    return *pool;
}

// Runs before the base class is built, so a bad size throws before there is a texture.
Picture WithoutPixels(int width, int height) {
    if (std::min(width, height) < 1 || std::max(width, height) > Picture::kLargestSide) {
        throw Error(fmt::format("a render texture cannot be {} x {}", width, height));
    }
    Picture picture;
    picture.width = width;
    picture.height = height;
    return picture;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(WithoutPixels(width, height)), hasDepth_(depthBits > 0) {}

void RenderTexture::Describe(Class<RenderTexture>& c) {
    c.Base<Texture>()
        .Summary("A texture that cameras and blits draw into.")
        .Constructor<int, int>(
            "a texture of a width and a height in pixels, and with depth bits a depth buffer too")
        .Constructor<int, int, int>()
        .Static(
            "ReadScreen", [] { return std::make_shared<Texture>(Display::ReadScreen()); },
            "a texture of what the screen shows now")
        .Static(
            "Blit",
            [](Texture& source, RenderTexture& destination, Material* material,
               std::optional<int> pass) {
                Painter::Blit(source, destination, material, pass.value_or(0));
            },
            "draws a texture over the whole of a render texture (source, destination), through a "
            "material's shader pass if one is given")
        .Method(
            "Read",
            [](RenderTexture& self) { return std::make_shared<Texture>(Painter::Read(self)); },
            "a plain texture of what it holds now");
}

std::shared_ptr<RenderTexture> RenderTexture::Temporary(int width, int height, int depthBits) {
    for (auto& [texture, lastAsked] : Pool()) {
        // The pool's own pointer counts as one, so a count above 1 means that somebody else still
        // holds it.
        if (texture.use_count() > 1 || texture->IsDestroyed()) continue;
        if (texture->Width() != width || texture->Height() != height) continue;
        if (texture->HasDepth() != (depthBits > 0)) continue;
        lastAsked = Time::Frame();
        return texture;
    }
    Pool().push_back({std::make_shared<RenderTexture>(width, height, depthBits), Time::Frame()});
    return Pool().back().texture;
}

}  // namespace tarvo::engine
