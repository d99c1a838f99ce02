// The table that says which atlas holds a sprite. An atlas is in the bundle of its own name.
#pragma once

#include <unordered_map>

#include "engine/content/asset.h"
#include "framework/core/prelude.h"

namespace tarvo {

class AtlasRelative final : public Asset {
public:
    static constexpr const char* kAssetName = "atlas_relative";

    static void Describe(Class<AtlasRelative>& c);

    static inline std::shared_ptr<AtlasRelative> instance;

    // Reads `instance`. It is null, and that is logged, if it cannot be read; nothing is thrown.
    static void Init();

    // A sprite that is listed again is logged, and keeps its first atlas.
    void InitMap();
    std::optional<std::string> GetAtlasName(const std::string& spriteName) const;

    void OnLoaded() override;

    // Parallel.
    std::vector<std::string> sprites;
    std::vector<std::string> atlasName;

private:
    std::unordered_map<std::string, std::string> map_;
};

}  // namespace tarvo
