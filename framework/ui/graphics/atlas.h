// A data asset that lists sprites, for the animations that step through them by name.
#pragma once

#include <map>

#include "engine/content/sprite.h"
#include "engine/render/material.h"
#include "framework/core/prelude.h"

namespace tarvo {

class Atlas final : public Asset {
public:
    static void Describe(Class<Atlas>& c);

    // The first of that name among the sprites that were listed at the first lookup.
    std::shared_ptr<Sprite> GetSpriteByName(const std::optional<std::string>& spriteName);

    std::vector<std::shared_ptr<Sprite>> sprites;

    // Carried for the content's own use.
    std::shared_ptr<Texture> alphaTex;
    int tmpOrder = 0;
    std::optional<std::string> LayerName;
    std::shared_ptr<Material> Mat;

private:
    std::optional<std::map<std::string, std::shared_ptr<Sprite>>> map;
};

}  // namespace tarvo
