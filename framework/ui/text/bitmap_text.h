// Text whose glyph table comes from a font asset and whose pixels come from a sprite's texture.
#pragma once

#include "engine/content/sprite.h"
#include "engine/ui/text/text.h"
#include "framework/core/prelude.h"

namespace tarvo {

class BitmapTextFont final : public Component {
public:
    static void Describe(Class<BitmapTextFont>& c);

    std::shared_ptr<Sprite> fontAtlas;
    std::shared_ptr<Font> font;
};

class BitmapText final : public Text {
public:
    static void Describe(Class<BitmapText>& c);

    void SetBitmapFont(BitmapTextFont* bfont);

    std::shared_ptr<Texture> MainTexture() const override;
    void OnCreate() override;

    Ref<BitmapTextFont> m_bitmapFont;
};

}  // namespace tarvo
