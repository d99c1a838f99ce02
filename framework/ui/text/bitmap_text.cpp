/*
 * Draws text with glyph metrics from a font asset and pixels from a separate sprite. The font is
 * pushed into the base text at creation or by SetBitmapFont, while MainTexture looks the sprite up
 * on each call.
 */
#include "framework/ui/text/bitmap_text.h"

#include "engine/reflect/class.h"

namespace tarvo {

void BitmapTextFont::Describe(Class<BitmapTextFont>& c) {
    c.Base<Component>()
        .Summary("A bitmap font: a glyph table, and the sprite whose texture has the glyphs.")
        .Field("fontAtlas", &BitmapTextFont::fontAtlas, "the sprite whose texture has the glyphs")
        .Field("font", &BitmapTextFont::font, "the font asset that holds the glyph table");
}

void BitmapText::Describe(Class<BitmapText>& c) {
    c.Base<Text>()
        .Summary("A text drawn with a bitmap font.")
        .Field("m_bitmapFont", &BitmapText::m_bitmapFont,
               "the bitmap font, or nil; the text takes its font when it is created")
        .Method("SetBitmapFont", &BitmapText::SetBitmapFont,
                "draws with another bitmap font, or with none for nil; the same font again "
                "changes nothing");
}

void BitmapText::SetBitmapFont(BitmapTextFont* bfont) {
    // Compares the component only, so a changed font field inside the same BitmapTextFont is not
    // picked up here.
    if (bfont == m_bitmapFont.Get()) return;
    m_bitmapFont = bfont;
    SetFont(bfont ? bfont->font : nullptr);
    SetAllDirty();
}

// Gives null if the bitmap font or its atlas is absent.
std::shared_ptr<Texture> BitmapText::MainTexture() const {
    return m_bitmapFont && m_bitmapFont->fontAtlas ? m_bitmapFont->fontAtlas->texture : nullptr;
}

void BitmapText::OnCreate() {
    Text::OnCreate();
    if (m_bitmapFont) SetFont(m_bitmapFont->font);
}

}  // namespace tarvo
