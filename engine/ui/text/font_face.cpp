/*
 * Opens a font with FreeType, from memory or from a path, and measures or draws one glyph at a
 * time. Advance and both drawing methods go through Load, which leaves the styled outline in the
 * face's single glyph slot; Render then turns the slot into pixels and returns a view of them. The
 * next load overwrites that slot, so a bitmap must be consumed first, and a face must not be used
 * by two threads at once.
 */
#include "engine/ui/text/font_face.h"

#include <freetype/freetype.h>
#include <freetype/ftmodapi.h>
#include <freetype/ftsynth.h>

#include "engine/base/c_handle.h"
#include "engine/reflect/class.h"

namespace tarvo::engine {
namespace {

GlyphBitmap Render(FT_GlyphSlot slot, FT_Render_Mode mode) {
    // FreeType returns 0 for success. The rows stay in the slot's own buffer and are not copied.
    if (FT_Render_Glyph(slot, mode)) return {};
    return {.rows = slot->bitmap.buffer,
            .pitch = slot->bitmap.pitch,
            .width = static_cast<int>(slot->bitmap.width),
            .height = static_cast<int>(slot->bitmap.rows),
            .left = slot->bitmap_left,
            .top = slot->bitmap_top};
}

}  // namespace

void Describe(Enum<FontStyle>& e) {
    e.Summary("The style of a text's glyphs.")
        .Values({"Normal", "Bold", "Italic", "BoldAndItalic"});
}

// A library to each face, because FreeType's are not to be shared between threads.
struct FontFace::Handles {
    explicit Handles(const FT_Open_Args& source) {
        FT_Library newLibrary = nullptr;
        if (FT_Init_FreeType(&newLibrary)) throw Error("FreeType does not start");
        library.reset(newLibrary);
        FT_Face newFace = nullptr;
        if (FT_Open_Face(newLibrary, &source, 0, &newFace)) throw Error("not a readable font");
        // Owned before the check below, so that a throw releases the face and then the library.
        face.reset(newFace);
        if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) throw Error("not a scalable font");
    }

    // Declared before the face, hence destroyed after it: FT_Done_Face needs a library that still
    // exists.
    CHandle<FT_LibraryRec_, FT_Done_FreeType> library;
    CHandle<FT_FaceRec_, FT_Done_Face> face;
};

// FreeType reads from these bytes without copying them. As file_ is declared before handles_, it
// is filled before the face opens and outlives it.
FontFace::FontFace(Bytes file)
    : file_(std::move(file)),
      handles_(std::make_unique<Handles>(
          FT_Open_Args{.flags = FT_OPEN_MEMORY,
                       .memory_base = file_.data(),
                       .memory_size = static_cast<FT_Long>(file_.size())})) {}

FontFace::FontFace(const std::string& path)
    : handles_(std::make_unique<Handles>(
          FT_Open_Args{.flags = FT_OPEN_PATHNAME, .pathname = const_cast<char*>(path.c_str())})) {}

FontFace::~FontFace() = default;

bool FontFace::Has(char32_t character) const {
    // Index 0 is the missing glyph.
    return FT_Get_Char_Index(handles_->face.get(), character) != 0;
}

LineMetrics FontFace::UnitMetrics() const {
    const FT_FaceRec& face = *handles_->face;
    const float em = face.units_per_EM;
    return {face.ascender / em, face.height / em};
}

float FontFace::Advance(char32_t character, int size, FontStyle style) {
    // FreeType counts in 64ths of a pixel: 600 is 9.375, rounded to 9.
    return Load(character, size, style) ? std::round(handles_->face->glyph->advance.x / 64.0f) : 0;
}

GlyphBitmap FontFace::Draw(char32_t character, int size, FontStyle style) {
    if (!Load(character, size, style)) return {};
    return Render(handles_->face->glyph, FT_RENDER_MODE_LIGHT);
}

GlyphBitmap FontFace::DrawDistanceField(char32_t character, int size, FontStyle style) {
    // FreeType accepts spreads from 2 to 32, so sizes from 16 to 263 work and others throw.
    const int spread = size / 8;
    if (FT_Property_Set(handles_->library.get(), "bsdf", "spread", &spread)) {
        throw Error("FreeType cannot draw a distance field of this size");
    }
    if (!Load(character, size, style)) return {};
    // From pixels, not from the outline: where that crosses itself, as emboldened ones do, the
    // field would have holes.
    const GlyphBitmap coverage = Render(handles_->face->glyph, FT_RENDER_MODE_NORMAL);
    // The second rendering converts the slot's pixels, replacing what `coverage` points to. An
    // empty glyph skips it.
    return coverage.width > 0 ? Render(handles_->face->glyph, FT_RENDER_MODE_SDF) : coverage;
}

bool FontFace::Load(char32_t character, int size, FontStyle style) {
    FT_Face face = handles_->face.get();
    if (size != size_ && FT_Set_Pixel_Sizes(face, 0, size)) return false;
    // Remembered only after FreeType has taken the size, so a failed change is tried again.
    size_ = size;
    // A character that the face lacks loads its missing glyph and still succeeds. Embedded bitmaps
    // are refused because the styles below reshape outlines.
    if (FT_Load_Char(face, character, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP)) return false;
    if (IsBold(style)) FT_GlyphSlot_Embolden(face->glyph);
    if (IsItalic(style)) FT_GlyphSlot_Oblique(face->glyph);
    return true;
}

}  // namespace tarvo::engine
