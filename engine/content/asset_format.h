// How a kind of file becomes an asset. The file "click.ogg" is the asset "click", read by the
// format that is registered for ".ogg". A file of no known format is a TextAsset.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/callback.h"
#include "engine/content/asset.h"

namespace tarvo::engine {

// A file on its way to being an asset.
struct AssetFile {
    // With its folders inside the bundle, without its extension.
    std::string name;
    // As errors should name it.
    std::string path;
    Bytes bytes;
    // Reads the file whose name is this one's followed by a suffix, such as ".meta".
    Callback<std::optional<Bytes>(std::string_view suffix)> sidecar;
};

// What content writes as { "asset": "panel" }.
struct AssetReference {
    std::string name;
    // Null for whatever the file is.
    const Type* type = nullptr;
    // The atlas of a sprite that built-in content names; the content build fills it in.
    std::string atlas;
};

// Gives the asset, or throws an Error that says why not.
using AssetResolver = Callback<std::shared_ptr<Object>(const AssetReference&)>;

// A file whose slow work is done.
struct PreparedAsset {
    // Makes the objects, on the main thread. The first is the asset; any others are further views
    // of the same file, for those who ask for their types.
    Callback<std::vector<std::shared_ptr<Object>>(const AssetResolver&)> finish;
    // The assets that `finish` will ask for, so that they can be prepared beforehand.
    std::vector<std::string> needs;
};

// Runs on any thread, so it decodes and makes no Object. It refuses a file by throwing.
using AssetFormat = PreparedAsset (*)(AssetFile file);

// Before anything is loaded. The extension is given with its dot.
void RegisterAssetFormat(std::string_view extension, AssetFormat format);
AssetFormat FormatOf(std::string_view fileName);
// The format of a file of no known format: a TextAsset of its bytes.
PreparedAsset PrepareText(AssetFile file);

// For the usual format, which has one asset and needs no other.
template <class Make>
PreparedAsset PreparedSingle(Make make) {
    return {[make = std::move(make)](const AssetResolver&) mutable {
        return std::vector<std::shared_ptr<Object>>{make()};
    }};
}

}  // namespace tarvo::engine
