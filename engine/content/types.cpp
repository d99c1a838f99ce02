/*
 * Gathers the content module's reflected classes and enums into one TypeList, so that a caller
 * gets them together.
 */
#include "engine/content/types.h"

#include "engine/content/bundle.h"
#include "engine/content/settings.h"
#include "engine/content/sprite.h"
#include "engine/reflect/class.h"

namespace tarvo::engine {

TypeList ContentTypes() {
    return TypesOf<Asset, TextAsset, Texture, FilterMode, WrapMode, Sprite, SpriteAtlas, Bundle,
                   Resources, Settings>();
}

}  // namespace tarvo::engine
