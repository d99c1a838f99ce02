/*
 * Packs glyph bitmaps into one texture on horizontal shelves, stacked from y = 0. Add asks Reserve
 * for a corner and calls Grow until one is found or the size limit is reached, then writes the
 * coverage into the alpha channel. Growing keeps the pixel places but changes texture coordinates,
 * so it raises version_ alone; Clear loses the places and raises generation_ as well.
 */
#include "engine/ui/text/glyph_atlas.h"

#include <algorithm>

namespace tarvo::engine {
namespace {

constexpr int kFirstSide = 256;
constexpr int kLargestSide = 4096;
// Keeps filtering from picking up a neighbour.
constexpr int kGutter = 2;
// Glyphs whose heights round up to the same multiple of this share a shelf.
constexpr int kShelfStep = 8;
constexpr int kSolidSide = 2;
constexpr Color32 kBlank{255, 255, 255, 0};

}  // namespace

GlyphAtlas::GlyphAtlas() { Clear(); }

const std::shared_ptr<Texture>& GlyphAtlas::GetTexture() {
    if (!IsAlive(texture_)) Clear();
    return texture_;
}

void GlyphAtlas::Clear() {
    Picture blank(kFirstSide, kFirstSide, kBlank);
    for (int y = 0; y < kSolidSide; ++y) {
        for (int x = 0; x < kSolidSide; ++x) blank.At(x, y).a = 255;
    }
    // A living texture gets its new picture in place, so holders of the pointer still have the
    // right object.
    if (IsAlive(texture_)) {
        texture_->EditPicture() = std::move(blank);
    } else {
        texture_ = std::make_shared<Texture>(std::move(blank));
        texture_->name = "glyphs";
    }
    shelves_.assign({{0, kShelfStep, kSolidSide}});
    ++generation_;
    ++version_;
}

std::optional<Rect> GlyphAtlas::Add(const GlyphBitmap& glyph) {
    std::optional<glm::ivec2> corner;
    while (!(corner = Reserve(glyph.width, glyph.height))) {
        if (!Grow()) return std::nullopt;
    }
    Picture& picture = texture_->EditPicture();
    for (int row = 0; row < glyph.height; ++row) {
        const std::uint8_t* const coverage = glyph.rows + row * glyph.pitch;
        // Row 0 of the bitmap lands on the highest y.
        const int y = corner->y + glyph.height - 1 - row;
        for (int x = 0; x < glyph.width; ++x) picture.At(corner->x + x, y).a = coverage[x];
    }
    return Rect::FromCorners(*corner, *corner + glm::ivec2(glyph.width, glyph.height));
}

std::optional<glm::ivec2> GlyphAtlas::Reserve(int width, int height) {
    // A height of 20 is 22 with its gutter, which rounds up to a shelf of 24.
    const int shelfHeight = (height + kGutter + kShelfStep - 1) / kShelfStep * kShelfStep;
    // GetTexture must come before the search, since it may call Clear, which replaces shelves_.
    // The second gutter stays free at the right edge.
    const int room = GetTexture()->Width() - width - 2 * kGutter;
    auto shelf = std::ranges::find_if(
        shelves_, [&](const Shelf& s) { return s.height == shelfHeight && s.used <= room; });
    if (shelf == shelves_.end()) {
        const int top = shelves_.back().y + shelves_.back().height;
        if (room < 0 || top + shelfHeight + kGutter > texture_->Height()) return std::nullopt;
        shelf = shelves_.insert(shelf, {top, shelfHeight, 0});
    }
    shelf->used += kGutter + width;
    return glm::ivec2(shelf->used - width, shelf->y + kGutter);
}

bool GlyphAtlas::Grow() {
    const Picture& old = texture_->GetPicture();
    if (old.height >= kLargestSide) return false;
    // 256 x 256 becomes 512 x 256, then 512 x 512. Widening also gives the existing shelves more
    // room.
    const bool widen = old.width == old.height;
    Picture grown(widen ? old.width * 2 : old.width, widen ? old.height : old.height * 2, kBlank);
    for (int y = 0; y < old.height; ++y) {
        std::copy_n(old.pixels.begin() + y * old.width, old.width, &grown.At(0, y));
    }
    texture_->EditPicture() = std::move(grown);
    ++version_;
    return true;
}

}  // namespace tarvo::engine
