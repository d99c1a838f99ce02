// A part of a texture with what an image needs to draw it, and the atlases that hold many of them.
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "engine/base/event.h"
#include "engine/content/texture.h"

namespace tarvo::engine {

class Sprite final : public Asset {
public:
    static void Describe(Class<Sprite>& c);

    // The whole texture, with a centred pivot.
    static std::shared_ptr<Sprite> Of(std::shared_ptr<Texture> texture);

    // Texture coordinates (u min, v min, u max, v max) of the drawn part, and of what lies inside
    // the border.
    Vector4 OuterUv() const;
    Vector4 InnerUv() const;

    // Null while the sprite waits for its atlas.
    std::shared_ptr<Texture> texture;
    // If set, the opacity is in this texture's red channel, at the same coordinates.
    std::shared_ptr<Texture> alphaTexture;
    // All in pixels. The rectangle is the sprite's full size, placed in the texture; the pivot
    // counts from its corner. Borders and padding are (left, bottom, right, top): the first is what
    // slicing does not stretch, the second an empty margin that is not drawn.
    Rect rect;
    Vector2 pivot;
    Vector4 border;
    Vector4 padding;
    float pixelsPerUnit = 100;

    // A late sprite is made before its atlas is there; the event says that it has been filled in.
    bool isLate = false;
    Event<> onBound;

private:
    Vector4 UvInside(Vector4 margins) const;
    void OnDestroy() override;
};

class SpriteAtlas final : public Asset {
public:
    using Delivery = Action<std::shared_ptr<SpriteAtlas>>;

    static void Describe(Class<SpriteAtlas>& c);

    std::shared_ptr<Sprite> GetSprite(std::string_view spriteName) const;

    // Built-in content may name a sprite of an atlas that is not loaded. It gets an empty sprite,
    // and the atlas is requested from the provider: at once, or as soon as there is one.
    static std::shared_ptr<Sprite> LateSprite(std::string atlasName, std::string spriteName);
    static void SetProvider(Action<const std::string&, Delivery> provider);

    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
    std::vector<std::shared_ptr<Texture>> pages;

private:
    void OnDestroy() override;
};

}  // namespace tarvo::engine
