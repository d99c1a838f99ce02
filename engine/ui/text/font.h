// The glyphs that text is drawn with. A dynamic font, loaded from a font file, draws them into its
// atlas at the very size they are shown at, and takes those that it lacks from the default and the
// fallback font. A bitmap font is a data asset: a fixed table of glyphs in a texture.
#pragma once

#include <unordered_map>

#include "engine/base/event.h"
#include "engine/ui/text/glyph_atlas.h"

namespace tarvo::engine {

// In pixels, from the pen on the baseline, with y upwards.
struct Glyph {
    float advance = 0;
    Rect box;
    // In texture coordinates, good until the font's TextureVersion changes.
    Rect uv;
};

// An entry of a bitmap font's table, in pixels at the font's own size.
struct BitmapGlyph : Object, Glyph {
    static void Describe(Class<BitmapGlyph>& c);

    // The character's code point.
    int id = 0;
};

class Font final : public Asset {
public:
    Font() = default;
    explicit Font(std::shared_ptr<FontFace> face);

    static void Describe(Class<Font>& c);

    // If its file is missing, that is logged once and it has the fallback's glyphs, or none.
    static const std::shared_ptr<Font>& Default();

    bool IsDynamic() const { return isDynamic_; }
    bool HasCharacter(char32_t character) const;
    // Null for a bitmap font that leaves the texture to its user.
    const std::shared_ptr<Texture>& GetTexture();

    // Sizes are in pixels. Measuring leaves the atlas alone; GetGlyph draws the glyph into it. A
    // character that no font has is a box in a dynamic font, and nothing in a bitmap font.
    LineMetrics Metrics(int pixelSize) const;
    float Advance(char32_t character, int pixelSize, FontStyle style);
    Glyph GetGlyph(char32_t character, int pixelSize, FontStyle style);

    // Changes when the atlas has grown or started afresh: meshes made before are then out of date.
    std::uint32_t TextureVersion() const { return atlas_ ? atlas_->Version() : 0; }
    // Raised at such a change, from within GetGlyph.
    static Event<Font&>& TextureRebuilt();

    // What a bitmap font is authored with. Call OnLoaded after changing the table.
    std::shared_ptr<Texture> texture;
    // The font size at which the glyphs are shown pixel for pixel.
    int size = 32;
    float ascent = 32;
    float lineHeight = 32;
    std::vector<BitmapGlyph> glyphs;

    void OnLoaded() override;

private:
    struct CachedGlyph {
        float advance = 0;
        Rect box;
        Rect pixels;
        // Of the atlas when the glyph was drawn into it; 0 until then.
        std::uint32_t generation = 0;
    };

    void OnDestroy() override;

    FontFace* FaceWith(char32_t character) const;
    FontFace* FaceFor(char32_t character) const;
    GlyphAtlas& Atlas();
    CachedGlyph& Cached(char32_t character, int pixelSize, FontStyle style);
    void DrawIntoAtlas(CachedGlyph& glyph, const GlyphBitmap& bitmap);
    const BitmapGlyph* FindInTable(char32_t character) const;
    float ScaleFor(int pixelSize) const;

    bool isDynamic_ = false;
    std::shared_ptr<FontFace> face_;
    std::unique_ptr<GlyphAtlas> atlas_;
    std::unordered_map<std::uint64_t, CachedGlyph> cache_;
    std::int64_t clearedInFrame_ = -1;
    bool overflowLogged_ = false;
};

}  // namespace tarvo::engine
