#include "framework/ui/graphics/atlas.h"

#include "engine/reflect/class.h"

namespace tarvo {

void Atlas::Describe(Class<Atlas>& c) {
    c.Base<Asset>()
        .Field("sprites", &Atlas::sprites)
        .Field("alphaTex", &Atlas::alphaTex)
        .Field("tmpOrder", &Atlas::tmpOrder)
        .Field("LayerName", &Atlas::LayerName)
        .Field("Mat", &Atlas::Mat)
        .Method("GetSpriteByName", &Atlas::GetSpriteByName);
}

std::shared_ptr<Sprite> Atlas::GetSpriteByName(const std::optional<std::string>& spriteName) {
    if (!map) {
        map.emplace();
        for (const auto& sprite : sprites) {
            if (sprite) map->emplace(sprite->name, sprite);
        }
    }
    const auto found = spriteName ? map->find(*spriteName) : map->end();
    return found == map->end() ? nullptr : found->second;
}

}  // namespace tarvo
