#include "framework/ui/text/bitmap_text.h"

#include "engine/reflect/class.h"

namespace tarvo {

void BitmapTextFont::Describe(Class<BitmapTextFont>& c) {
    c.Base<Component>()
        .Field("fontAtlas", &BitmapTextFont::fontAtlas)
        .Field("font", &BitmapTextFont::font);
}

void BitmapText::Describe(Class<BitmapText>& c) {
    c.Base<Text>()
        .Field("m_bitmapFont", &BitmapText::m_bitmapFont)
        .Method("SetBitmapFont", &BitmapText::SetBitmapFont);
}

void BitmapText::SetBitmapFont(BitmapTextFont* bfont) {
    if (bfont == m_bitmapFont.Get()) return;
    m_bitmapFont = bfont;
    SetFont(bfont ? bfont->font : nullptr);
    SetAllDirty();
}

std::shared_ptr<Texture> BitmapText::MainTexture() const {
    return m_bitmapFont && m_bitmapFont->fontAtlas ? m_bitmapFont->fontAtlas->texture : nullptr;
}

void BitmapText::OnCreate() {
    Text::OnCreate();
    if (m_bitmapFont) SetFont(m_bitmapFont->font);
}

}  // namespace tarvo
