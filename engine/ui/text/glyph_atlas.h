// The texture into which a font draws its glyphs as they are needed: white, with their coverage as
// its alpha. It doubles when it is full. Its corner at (0, 0) is opaque, so that bars and carets
// can be drawn in one batch with the text.
#pragma once

#include <optional>

#include "engine/content/texture.h"
#include "engine/ui/text/font_face.h"

namespace tarvo::engine {

class GlyphAtlas {
public:
    GlyphAtlas();

    const std::shared_ptr<Texture>& GetTexture();

    // The glyph's place in pixels; nothing if there is no room even at the largest size.
    std::optional<Rect> Add(const GlyphBitmap& glyph);
    void Clear();

    // Counts the times that it was cleared, when every place was lost.
    std::uint32_t Generation() const { return generation_; }
    // Counts the times that texture coordinates changed, by clearing or by growing.
    std::uint32_t Version() const { return version_; }

private:
    struct Shelf {
        int y;
        int height;
        int used;
    };

    std::optional<glm::ivec2> Reserve(int width, int height);
    bool Grow();

    std::shared_ptr<Texture> texture_;
    std::vector<Shelf> shelves_;
    std::uint32_t generation_ = 0;
    std::uint32_t version_ = 0;
};

}  // namespace tarvo::engine
