// One font file, opened with FreeType: it measures and draws single glyphs at a size in pixels.
// A face may be opened on any thread and used on another.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/bytes.h"
#include "engine/reflect/object.h"

namespace tarvo::engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
void Describe(Enum<FontStyle>& e);

constexpr bool IsBold(FontStyle style) { return static_cast<int>(style) & 1; }
constexpr bool IsItalic(FontStyle style) { return static_cast<int>(style) & 2; }
constexpr FontStyle StyleOf(bool bold, bool italic) {
    return static_cast<FontStyle>(bold + 2 * italic);
}

// How far a line of text reaches above its baseline, and its whole height.
struct LineMetrics {
    float ascent = 0;
    float height = 0;
};

// The coverage of a glyph, rows from the top, and its top left corner as seen from the pen.
struct GlyphBitmap {
    const std::uint8_t* rows = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
};

class FontFace {
public:
    // An Error for what is not a scalable font.
    explicit FontFace(Bytes file);
    // Reads from the file only what is needed, when it is needed.
    explicit FontFace(const std::string& path);
    ~FontFace();

    bool Has(char32_t character) const;
    // For a size of 1.
    LineMetrics UnitMetrics() const;

    float Advance(char32_t character, int size, FontStyle style);
    // Valid until the face is next used.
    GlyphBitmap Draw(char32_t character, int size, FontStyle style);
    // The same as distances: 128 on the glyph's edge, 0 an eighth of the size outside it.
    GlyphBitmap DrawDistanceField(char32_t character, int size, FontStyle style);

private:
    struct Handles;

    bool Load(char32_t character, int size, FontStyle style);

    Bytes file_;
    std::unique_ptr<Handles> handles_;
    int size_ = 0;
};

}  // namespace tarvo::engine
