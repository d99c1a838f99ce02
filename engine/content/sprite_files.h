// The files that sprites come from: a picture with an optional ".meta" beside it, and an atlas.
#pragma once

#include "engine/content/asset_format.h"
#include "engine/content/sprite.h"

namespace tarvo::engine {

// What "panel.png.meta" may say of its picture.
struct SpriteSettings : Object {
    static void Describe(Class<SpriteSettings>& c);

    // From 0 to 1 across the picture.
    Vector2 pivot{0.5f};
    Vector4 border;
    float pixelsPerUnit = 100;
    // Keeps the opacity in a texture of its own, as phones' compressed formats need it.
    bool splitAlpha = false;
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;
};

// One sprite of an atlas file. Page n of "icons.atlas" is the picture "icons.atlas.n.png".
struct AtlasEntry : SpriteSettings {
    static void Describe(Class<AtlasEntry>& c);

    int page = 0;
    Rect rect;
};

// A picture is a sprite, or a texture for those who ask for one.
PreparedAsset PreparePicture(AssetFile file);
PreparedAsset PrepareAtlas(AssetFile file);

// The sprites that an atlas file lists, without decoding its pages.
std::vector<std::string> SpriteNamesOfAtlas(ByteView file);

}  // namespace tarvo::engine
