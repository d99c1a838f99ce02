#include "framework/assets/atlas_relative.h"

#include "engine/reflect/class.h"
#include "framework/assets/loader.h"
#include "framework/core/exception_handler.h"

namespace tarvo {

void AtlasRelative::Describe(Class<AtlasRelative>& c) {
    c.Base<Asset>()
        .Summary(
            "The sprite-to-atlas table \"atlas_relative\": which atlas, and so which bundle, "
            "holds each sprite.")
        .Field("sprites", &AtlasRelative::sprites,
               "sprite names; where a name comes twice, its first row counts")
        .Field("atlasName", &AtlasRelative::atlasName,
               "per sprite, in the same order, the atlas that holds it, which is also the base "
               "name of its bundle");
}

// Start-up goes on to the configuration whatever becomes of the table; a table that cannot be
// read is logged, so that the sprites that then come from the wrong bundles have an explanation.
void AtlasRelative::Init() {
    try {
        instance = Loader::BlockLoadAsset<AtlasRelative>(kAssetName);
        if (instance) return instance->InitMap();
        ExceptionHandler::HandleWorseException(
            "Can not read atlas_relative, app can not run any more!");
    } catch (const std::exception& failure) {
        Log::Error(std::string(kAssetName) + ": " + failure.what());
    }
}

void AtlasRelative::OnLoaded() {
    if (sprites.size() != atlasName.size()) throw Error("its two lists differ in length");
}

void AtlasRelative::InitMap() {
    map_.clear();
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        if (!map_.emplace(sprites[i], atlasName.at(i)).second) Log::Error(sprites[i] + " contains");
    }
}

std::optional<std::string> AtlasRelative::GetAtlasName(const std::string& spriteName) const {
    const auto found = map_.find(spriteName);
    return found == map_.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace tarvo
