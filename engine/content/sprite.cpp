/*
 * Describes how sprites sit in their textures, and fills in those that were made before their
 * atlas was loaded. LateSprite hands out an empty sprite at once, remembers it weakly and asks the
 * provider for its atlas. When the atlas arrives, the packed sprite's fields are copied into the
 * waiting one and onBound fires. SetProvider repeats the request for the sprites still alive, so
 * one sprite may be bound more than once.
 */
#include "engine/content/sprite.h"

#include "engine/reflect/class.h"

namespace tarvo::engine {
namespace {

// An atlas by name, and the sprite that waits for it. The weak pointer lets a sprite that nobody
// uses any more go.
struct LateBinding {
    std::string atlas;
    std::weak_ptr<Sprite> sprite;
};

// Kept as long as their sprites live: a new provider means that the old one's atlases are gone.
std::vector<LateBinding> lateBindings;
Action<const std::string&, SpriteAtlas::Delivery> atlasProvider;

void Request(const LateBinding& binding) {
    atlasProvider(
        binding.atlas, [waiting = binding.sprite](const std::shared_ptr<SpriteAtlas>& atlas) {
            const std::shared_ptr<Sprite> sprite = waiting.lock();
            const auto packed = sprite && atlas ? atlas->GetSprite(sprite->name) : nullptr;
            // A lost sprite, a null atlas or an unknown name changes nothing. The binding stays
            // listed, so the next provider is asked again.
            if (!packed) return;
            sprite->texture = packed->texture;
            sprite->alphaTexture = packed->alphaTexture;
            sprite->rect = packed->rect;
            sprite->pivot = packed->pivot;
            sprite->border = packed->border;
            sprite->padding = packed->padding;
            sprite->pixelsPerUnit = packed->pixelsPerUnit;
            // Comes last, so that listeners see all fields filled in.
            sprite->onBound();
        });
}

}  // namespace

void Sprite::Describe(Class<Sprite>& c) {
    c.Base<Asset>()
        .Summary("A picture that images draw: a part of a texture, with its pivot and borders.")
        .Constructor([](Texture& texture) { return Of(texture.Share<Texture>()); },
                     "a sprite of the whole of a texture, with its pivot in the middle")
        .Field("texture", &Sprite::texture, kReadOnly, "the texture it is part of")
        .Field("alphaTexture", &Sprite::alphaTexture, kReadOnly,
               "a texture whose red channel holds the opacity, or nil")
        .Field("rect", &Sprite::rect, kReadOnly, "where it is in its texture, in pixels")
        .Field("pivot", &Sprite::pivot, kReadOnly, "its pivot, in pixels from its corner")
        .Field("border", &Sprite::border, kReadOnly,
               "what slicing does not stretch, in pixels (left, bottom, right, top)")
        .Field("padding", &Sprite::padding, kReadOnly,
               "an empty margin that is not drawn, in pixels (left, bottom, right, top)")
        .Field("pixelsPerUnit", &Sprite::pixelsPerUnit, kReadOnly,
               "how many of its pixels make one unit of the UI");
}

// The texture must not be null. A texture of 64 x 32 gives the pivot (32, 16).
std::shared_ptr<Sprite> Sprite::Of(std::shared_ptr<Texture> texture) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = texture->name;
    sprite->rect = Rect::FromCorners({0, 0}, {texture->Width(), texture->Height()});
    sprite->pivot = sprite->rect.Center();
    // Moved last, because the lines above still read it.
    sprite->texture = std::move(texture);
    return sprite;
}

Vector4 Sprite::OuterUv() const { return UvInside(padding); }

// The larger margin wins on each side: with a border of 4 and a padding of 6 the inner part begins
// at 6, so it does not reach into the empty margin.
Vector4 Sprite::InnerUv() const { return UvInside(glm::max(border, padding)); }

// For a rectangle from (32, 0) to (64, 32) in a texture of 128 x 64, a left margin of 4 gives u
// from 36/128 = 0.28125 to 0.5, and v from 0 to 0.5.
Vector4 Sprite::UvInside(Vector4 margins) const {
    // A late sprite that is still waiting has no size to divide by.
    if (!texture) return {0, 0, 1, 1};
    const Vector2 size(texture->Width(), texture->Height());
    return {(rect.Min() + Vector2(margins.x, margins.y)) / size,
            (rect.Max() - Vector2(margins.z, margins.w)) / size};
}

// Only lets go of the textures: other sprites may share them.
void Sprite::OnDestroy() {
    texture.reset();
    alphaTexture.reset();
}

void SpriteAtlas::Describe(Class<SpriteAtlas>& c) {
    c.Base<Asset>()
        .Summary("Many sprites packed into one texture, so that they draw together.")
        .Property(
            "spriteCount", [](SpriteAtlas& self) { return self.sprites.size(); },
            "how many sprites it holds")
        .Method("GetSprite", &SpriteAtlas::GetSprite, "the sprite of a name, or nil");
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view spriteName) const {
    const auto found = sprites.find(spriteName);
    return found == sprites.end() ? nullptr : found->second;
}

std::shared_ptr<Sprite> SpriteAtlas::LateSprite(std::string atlasName, std::string spriteName) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(spriteName);
    sprite->isLate = true;
    // Pruned at each addition, so the list does not grow with sprites long gone.
    std::erase_if(lateBindings, [](const LateBinding& old) { return old.sprite.expired(); });
    // A local copy, because the provider may ask for another late sprite during the request, and
    // the list may then move its elements.
    const LateBinding binding{std::move(atlasName), sprite};
    lateBindings.push_back(binding);
    Request(binding);
    return sprite;
}

void SpriteAtlas::SetProvider(Action<const std::string&, Delivery> provider) {
    atlasProvider = std::move(provider);
    // Walks a copy for the same reason: a request may add to the list.
    for (const LateBinding& binding : std::vector(lateBindings)) {
        if (!binding.sprite.expired()) Request(binding);
    }
}

void SpriteAtlas::OnDestroy() {
    // The members are emptied before anything is destroyed. Late sprites filled from this atlas
    // are objects of their own and are not destroyed here.
    for (const auto& [spriteName, sprite] : std::exchange(sprites, {})) sprite->Destroy();
    for (const auto& page : std::exchange(pages, {})) page->Destroy();
}

}  // namespace tarvo::engine
