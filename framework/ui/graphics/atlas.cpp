/*
 * Finds sprites by name through an index that is built from the list at the first lookup and then
 * reused. The index shares ownership of the sprites, so they stay alive in it even after they
 * leave the list.
 */
#include "framework/ui/graphics/atlas.h"

#include "engine/reflect/class.h"

namespace tarvo {

void Atlas::Describe(Class<Atlas>& c) {
    c.Base<Asset>()
        .Summary("A data asset that lists sprites, for the animations that pick them by name.")
        .Field("sprites", &Atlas::sprites,
               "the sprites; lookups see the list as it was at the first lookup")
        .Field("alphaTex", &Atlas::alphaTex, "carried with the asset for content; nothing reads it")
        .Field("tmpOrder", &Atlas::tmpOrder, "carried with the asset for content; nothing reads it")
        .Field("LayerName", &Atlas::LayerName,
               "carried with the asset for content; nothing reads it")
        .Field("Mat", &Atlas::Mat, "carried with the asset for content; nothing reads it")
        .Method("GetSpriteByName", &Atlas::GetSpriteByName,
                "the first listed sprite of a name, or nil");
}

std::shared_ptr<Sprite> Atlas::GetSpriteByName(const std::optional<std::string>& spriteName) {
    if (!map) {
        map.emplace();
        for (const auto& sprite : sprites) {
            // `emplace` does not replace an existing key, so of two sprites with one name the
            // earlier wins. Empty entries are skipped.
            if (sprite) map->emplace(sprite->name, sprite);
        }
    }
    // A missing name is treated like an unknown one and gives null.
    const auto found = spriteName ? map->find(*spriteName) : map->end();
    return found == map->end() ? nullptr : found->second;
}

}  // namespace tarvo
