/*
 * Turns picture and atlas files into sprites and their textures, in two steps. The Prepare
 * functions decode the pixels and parse the JSON at once, and return a closure that makes the
 * objects when it is run. Both closures read settings over the defaults, build a sprite with
 * Sprite::Of and then adjust it with Apply. Where opacity is to be split off, it moves to a second
 * texture, and the sprite holds both.
 */
#include "engine/content/sprite_files.h"

#include <fmt/core.h>

#include "engine/base/files.h"
#include "engine/content/authored_reader.h"
#include "engine/reflect/class.h"

namespace tarvo::engine {
namespace {

// Leaves `picture` opaque and gives its opacity as a gray picture.
Picture SplitAlpha(Picture& picture) {
    Picture alpha = picture;
    // A pixel with an alpha of 128 becomes (128, 128, 128, 255), so the red channel carries the
    // opacity.
    for (Color32& pixel : alpha.pixels) pixel = {pixel.a, pixel.a, pixel.a, 255};
    for (Color32& pixel : picture.pixels) pixel.a = 255;
    return alpha;
}

std::shared_ptr<Texture> MakeTexture(Picture picture, std::string_view name,
                                     const SpriteSettings& settings) {
    auto texture = std::make_shared<Texture>(std::move(picture));
    texture->name = FileNameOf(name);
    texture->filterMode = settings.filterMode;
    texture->wrapMode = settings.wrapMode;
    return texture;
}

// The sprite's rectangle must be set already: the pivot is a fraction of its size. A pivot of
// (0.5, 0.25) on 64 x 32 pixels becomes (32, 8).
void Apply(const SpriteSettings& settings, Sprite& sprite) {
    sprite.pivot = settings.pivot * sprite.rect.Size();
    sprite.border = settings.border;
    sprite.pixelsPerUnit = settings.pixelsPerUnit;
}

Json SpritesOf(ByteView atlasFile) {
    Json json = ParseJson(AsText(atlasFile));
    // Contains is false for anything but an object, so a file that holds a list is refused here as
    // well.
    if (!json.contains("sprites") || !json["sprites"].is_object()) throw Error("not an atlas");
    return std::move(json["sprites"]);
}

}  // namespace

void SpriteSettings::Describe(Class<SpriteSettings>& c) {
    c.Field("pivot", &SpriteSettings::pivot)
        .Field("border", &SpriteSettings::border)
        .Field("splitAlpha", &SpriteSettings::splitAlpha)
        .Field("filterMode", &SpriteSettings::filterMode)
        .Field("wrapMode", &SpriteSettings::wrapMode)
        .Property(
            "pixelsPerUnit", [](SpriteSettings& self) { return self.pixelsPerUnit; },
            [](SpriteSettings& self, float pixels) {
                // Written as a negation so that NaN, which compares false with everything, is
                // refused too.
                if (!(pixels > 0)) throw Error("must be above 0");
                self.pixelsPerUnit = pixels;
            });
}

void AtlasEntry::Describe(Class<AtlasEntry>& c) {
    c.Base<SpriteSettings>().Field("page", &AtlasEntry::page).Field("rect", &AtlasEntry::rect);
}

PreparedAsset PreparePicture(AssetFile file) {
    const std::optional<Bytes> metaFile = file.sidecar(".meta");
    // Without a .meta the object is empty and the defaults stand.
    Json meta = metaFile ? ParseJson(DecodeText(*metaFile)) : Json::object();
    return {[picture = DecodePicture(file.bytes), meta = std::move(meta),
             name = file.name](const AssetResolver&) mutable {
        SpriteSettings settings;
        TypeOf<SpriteSettings>();
        AuthoredReader(nullptr).Fill(settings, meta, "its .meta");
        // Must come before the picture is moved into its own texture: the split reads the alpha
        // and then makes the picture opaque.
        const auto alpha =
            settings.splitAlpha ? MakeTexture(SplitAlpha(picture), name, settings) : nullptr;
        const auto sprite = Sprite::Of(MakeTexture(std::move(picture), name, settings));
        Apply(settings, *sprite);
        std::vector<std::shared_ptr<Object>> objects{sprite, sprite->texture};
        if (alpha) objects.push_back(sprite->alphaTexture = alpha);
        return objects;
    }};
}

PreparedAsset PrepareAtlas(AssetFile file) {
    std::vector<Picture> pages;
    // Pages count from 0 and end at the first gap: with pages 0, 1 and 3 beside the atlas, two are
    // read.
    while (const auto page = file.sidecar(fmt::format(".{}.png", pages.size()))) {
        pages.push_back(DecodePicture(*page));
    }
    return PreparedSingle(
        [pages = std::move(pages), sprites = SpritesOf(file.bytes), name = file.name]() mutable {
            auto atlas = std::make_shared<SpriteAtlas>();
            // All colour pages go in first, so an entry's page number is also its index here.
            // Sprites share a page, so it gets the default filter and wrap modes.
            for (Picture& page : pages)
                atlas->pages.push_back(MakeTexture(std::move(page), name, {}));
            // One slot per colour page, null until a sprite asks for the split.
            std::vector<std::shared_ptr<Texture>> alphaPages(pages.size());
            TypeOf<AtlasEntry>();
            for (const auto& [spriteName, json] : sprites.items()) {
                AtlasEntry entry;
                AuthoredReader(nullptr).Fill(entry, json, spriteName);
                // Counts the colour pages only. With two pages, page 2 is refused even when an
                // alpha page already stands at that index in the atlas.
                if (entry.page < 0 || entry.page >= std::ssize(pages)) {
                    AuthoredReader::Refuse(spriteName, "its page is missing");
                }
                const auto sprite = Sprite::Of(atlas->pages[entry.page]);
                // A page is split once. A second split would find its alpha already at 255 and
                // give a picture without any transparency.
                if (entry.splitAlpha && !alphaPages[entry.page]) {
                    // The alpha page joins the atlas's pages, so it is destroyed along with them.
                    alphaPages[entry.page] = atlas->pages.emplace_back(
                        MakeTexture(SplitAlpha(sprite->texture->EditPicture()), name, {}));
                }
                sprite->name = spriteName;
                sprite->rect = entry.rect;
                // After the rectangle, because the pivot that Sprite::Of set belongs to the whole
                // page.
                Apply(entry, *sprite);
                atlas->sprites[spriteName] = sprite;
            }
            // One sprite that asks for it splits its whole page.
            for (const auto& [spriteName, sprite] : atlas->sprites) {
                // A sprite's texture is one of the colour pages, so the search succeeds and its
                // position fits alphaPages. The second pass is needed for sprites that were read
                // before their page was split.
                const auto page = std::ranges::find(atlas->pages, sprite->texture);
                sprite->alphaTexture = alphaPages[page - atlas->pages.begin()];
            }
            return atlas;
        });
}

std::vector<std::string> SpriteNamesOfAtlas(ByteView file) {
    const Json sprites = SpritesOf(file);
    std::vector<std::string> names;
    for (const auto& entry : sprites.items()) names.push_back(entry.key());
    return names;
}

}  // namespace tarvo::engine
