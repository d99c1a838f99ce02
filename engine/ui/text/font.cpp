/*
 * Measures glyphs and draws them for text, either through FreeType faces into an atlas or from a
 * bitmap font's table. GetGlyph finds or makes the cache entry, which holds an unscaled advance,
 * draws the glyph if the atlas generation has moved on, and scales the result to the size asked
 * for. Advance stops at the cache entry, so measuring never fills the atlas. Cached places are
 * good for one generation of the atlas, and texture coordinates for one version of it, so whoever
 * keeps coordinates must watch TextureVersion or TextureRebuilt.
 */
#include "engine/ui/text/font.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "build_fonts.h"
#include "engine/base/log.h"
#include "engine/content/asset_format.h"
#include "engine/reflect/class.h"
#include "engine/scene/time.h"

namespace tarvo::engine {
namespace {

// Larger text is drawn at this size and magnified.
constexpr int kLargestDrawnSize = 256;

// The lower bound keeps ScaleFor from dividing by zero. Text of 512 pixels is drawn at 256 and
// scaled by 2.
int DrawnSize(int pixelSize) { return Clamp(pixelSize, 1, kLargestDrawnSize); }

// Null stands for a font that does not open. An exception would leave the caller's static
// uninitialized, and the next call would try the file again.
std::shared_ptr<FontFace> OpenInstalled(std::string_view path) {
    try {
        return std::make_shared<FontFace>(std::string(path));
    } catch (const Error& failure) {
        Log::Error(fmt::format("{}: {}", path, failure.what()));
        return nullptr;
    }
}

const std::shared_ptr<FontFace>& DefaultFace() {
    static const auto face = OpenInstalled(settings::kDefaultFont);
    return face;
}

const std::shared_ptr<FontFace>& FallbackFace() {
    static const auto face = OpenInstalled(settings::kFallbackFont);
    return face;
}

PreparedAsset PrepareFont(AssetFile file) {
    // The face is opened in the capture, so an unreadable file throws here and not when the
    // closure makes the Font.
    return PreparedSingle([face = std::make_shared<FontFace>(std::move(file.bytes))] {
        return std::make_shared<Font>(face);
    });
}

void RegisterFontFormats() {
    for (const char* extension : {".ttf", ".otf", ".ttc"}) {
        RegisterAssetFormat(extension, &PrepareFont);
    }
}

Rect Scaled(Rect rect, Vector2 scale) {
    return Rect::FromCorners(rect.Min() * scale, rect.Max() * scale);
}

}  // namespace

void BitmapGlyph::Describe(Class<BitmapGlyph>& c) {
    c.Summary("An entry of a bitmap font's table, in pixels at the font's own size.")
        .Field("id", &BitmapGlyph::id, "the character's code point")
        .Field("advance", &BitmapGlyph::advance, "how far the pen moves right after it, in pixels")
        .Field("box", &BitmapGlyph::box,
               "where it is drawn, from the pen on the baseline, y upwards")
        .Field("uv", &BitmapGlyph::uv,
               "where it is in the font's texture, in fractions of its size");
}

Font::Font(std::shared_ptr<FontFace> face) : isDynamic_(true), face_(std::move(face)) {}

void Font::Describe(Class<Font>& c) {
    c.Base<Asset>()
        .Summary(
            "The glyphs that text is drawn with: from a font file at any size, or a bitmap "
            "font's fixed table of glyphs in a texture.")
        .OnRegister(&RegisterFontFormats)
        .Field("texture", &Font::texture, kHidden, "a bitmap font's texture")
        .Field("size", &Font::size, kReadOnly,
               "the font size at which a bitmap font's glyphs show pixel for pixel")
        .Field("ascent", &Font::ascent, kHidden,
               "a bitmap font's height above the baseline, in pixels")
        .Field("lineHeight", &Font::lineHeight, kHidden,
               "a bitmap font's distance between lines, in pixels")
        .Field("glyphs", &Font::glyphs, kHidden, "a bitmap font's table of glyphs")
        .StaticProperty("default", &Default, "the font that texts use when they name none")
        .Property("isDynamic", &Font::IsDynamic, "true for a font file, false for a bitmap font")
        .Method("HasCharacter", &Font::HasCharacter,
                "whether it can draw a character, given as its code point");
}

const std::shared_ptr<Font>& Font::Default() {
    static auto* const font = new std::shared_ptr<Font>;
    // A destroyed default font is replaced in the same shared_ptr, so the returned reference stays
    // good but may later point to another Font. With neither face installed, the font is dynamic
    // without a face.
    if (!IsAlive(*font)) {
        *font = std::make_shared<Font>(DefaultFace() ? DefaultFace() : FallbackFace());
        (*font)->name = "default";
    }
    return *font;
}

Event<Font&>& Font::TextureRebuilt() {
    static auto* const event = new Event<Font&>;
    return *event;
}

void Font::OnLoaded() {
    if (size < 1) throw Error("size: must be at least 1");
    // FindInTable searches by halves and needs this order.
    std::ranges::sort(glyphs, {}, &BitmapGlyph::id);
}

// The cache goes together with the atlas, because its entries hold places and generations of that
// atlas.
void Font::OnDestroy() {
    face_.reset();
    atlas_.reset();
    texture.reset();
    cache_.clear();
    glyphs.clear();
}

bool Font::HasCharacter(char32_t character) const {
    return isDynamic_ ? FaceWith(character) != nullptr : FindInTable(character) != nullptr;
}

const std::shared_ptr<Texture>& Font::GetTexture() {
    return isDynamic_ ? Atlas().GetTexture() : texture;
}

LineMetrics Font::Metrics(int pixelSize) const {
    if (!isDynamic_) return {ascent * ScaleFor(pixelSize), lineHeight * ScaleFor(pixelSize)};
    const LineMetrics unit = face_ ? face_->UnitMetrics() : LineMetrics{1, 1};
    // Rounded to whole pixels, unlike a bitmap font's: an ascent of 0.93 at size 20 gives 18.6, so
    // 19.
    return {std::round(unit.ascent * pixelSize), std::round(unit.height * pixelSize)};
}

float Font::Advance(char32_t character, int pixelSize, FontStyle style) {
    if (isDynamic_) return Cached(character, pixelSize, style).advance * ScaleFor(pixelSize);
    return GetGlyph(character, pixelSize, style).advance;
}

Glyph Font::GetGlyph(char32_t character, int pixelSize, FontStyle style) {
    const float scale = ScaleFor(pixelSize);
    if (!isDynamic_) {
        const BitmapGlyph* const entry = FindInTable(character);
        if (!entry) return {};
        return {entry->advance * scale, Scaled(entry->box, Vector2(scale)), entry->uv};
    }
    // Read before anything is drawn, to be compared at the end. The call also makes the atlas,
    // which the lines below use through atlas_ unchecked.
    const std::uint32_t version = Atlas().Version();
    CachedGlyph& cached = Cached(character, pixelSize, style);
    // An entry that has only been measured has generation 0, and one from before a Clear has an
    // older one; both are drawn now.
    if (cached.generation != atlas_->Generation()) {
        FontFace* const face = FaceFor(character);
        DrawIntoAtlas(cached,
                      face ? face->Draw(character, DrawnSize(pixelSize), style) : GlyphBitmap{});
    }
    // Fetched after the drawing, which may have changed the atlas and its size. In a width of 512,
    // pixels 64 to 80 become 0.125 to 0.15625.
    const Texture& atlas = *atlas_->GetTexture();
    const Glyph glyph{cached.advance * scale, Scaled(cached.box, Vector2(scale)),
                      Scaled(cached.pixels, 1.0f / Vector2(atlas.Width(), atlas.Height()))};
    // Raised last, when the result is already a copy: a listener may ask for glyphs itself and so
    // change the cache and the atlas.
    if (atlas_->Version() != version) TextureRebuilt()(*this);
    return glyph;
}

// A full atlas starts afresh with the glyphs that are still in use. That happens once a frame at
// most: texts that need more than all of it would otherwise evict each other for ever.
void Font::DrawIntoAtlas(CachedGlyph& glyph, const GlyphBitmap& bitmap) {
    // A glyph without pixels, such as a space, counts as placed in an empty rectangle, so it never
    // causes a Clear.
    std::optional<Rect> place = bitmap.width > 0 ? atlas_->Add(bitmap) : Rect{};
    if (!place && std::exchange(clearedInFrame_, Time::Frame()) != Time::Frame()) {
        atlas_->Clear();
        place = atlas_->Add(bitmap);
    }
    if (!place && !std::exchange(overflowLogged_, true)) {
        Log::Warning(ToString() + ": more glyphs are shown at once than its atlas holds");
    }
    // A glyph that found no place gets empty rectangles but the current generation, so it stays
    // invisible and is not tried again until the generation changes.
    glyph.pixels = place.value_or(Rect{});
    // The box starts at its lower edge: a top of 14 and a height of 18 put that at -4, below the
    // baseline.
    glyph.box = {static_cast<float>(bitmap.left), static_cast<float>(bitmap.top - bitmap.height),
                 glyph.pixels.width, glyph.pixels.height};
    if (glyph.pixels.width == 0) glyph.box = {};
    glyph.generation = atlas_->Generation();
}

Font::CachedGlyph& Font::Cached(char32_t character, int pixelSize, FontStyle style) {
    const int drawnSize = DrawnSize(pixelSize);
    // The style fills the two lowest bits and the size those above: size 20 in bold gives 20 * 4 +
    // 1 = 81 under the character. Sizes above the largest drawn one share its entry.
    const std::uint64_t key =
        std::uint64_t{character} << 32 | drawnSize << 2 | static_cast<int>(style);
    const auto [entry, isNew] = cache_.try_emplace(key);
    // Measured once, when the entry is new. Without a face the advance stays 0.
    if (FontFace* const face = isNew ? FaceFor(character) : nullptr) {
        entry->second.advance = face->Advance(character, drawnSize, style);
    }
    return entry->second;
}

FontFace* Font::FaceWith(char32_t character) const {
    if (face_ && face_->Has(character)) return face_.get();
    // Functions rather than faces, so the fallback file is opened only once a character is missing
    // from the default face too.
    for (const auto installed : {&DefaultFace, &FallbackFace}) {
        if (installed() && installed()->Has(character)) return installed().get();
    }
    return nullptr;
}

// When no face has the character, the font's own face is used, whose missing-glyph box then shows.
// Null only if the font has no face either.
FontFace* Font::FaceFor(char32_t character) const {
    FontFace* const face = FaceWith(character);
    return face ? face : face_.get();
}

GlyphAtlas& Font::Atlas() {
    if (!atlas_) atlas_ = std::make_unique<GlyphAtlas>();
    return *atlas_;
}

const BitmapGlyph* Font::FindInTable(char32_t character) const {
    const int id = static_cast<int>(character);
    const auto found = std::ranges::lower_bound(glyphs, id, {}, &BitmapGlyph::id);
    return found != glyphs.end() && found->id == id ? &*found : nullptr;
}

float Font::ScaleFor(int pixelSize) const {
    // A bitmap font of size 32 shown at 48 is scaled by 1.5. The size is guarded here too, as it
    // can be set without OnLoaded.
    return static_cast<float>(pixelSize) / (isDynamic_ ? DrawnSize(pixelSize) : std::max(size, 1));
}

}  // namespace tarvo::engine
