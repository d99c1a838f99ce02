/*
 * Keeps one table from extensions to the functions that prepare such files, with plain text for
 * whatever is not in it. Registering and looking up share the table without a lock, which is why
 * registering has to come first.
 */
#include "engine/content/asset_format.h"

#include <map>

#include "engine/content/object_template.h"
#include "engine/content/sprite_files.h"

namespace tarvo::engine {
namespace {

std::map<std::string, AssetFormat, std::less<>>& Formats() {
    static std::map<std::string, AssetFormat, std::less<>> formats{{".png", &PreparePicture},
                                                                   {".jpg", &PreparePicture},
                                                                   {".jpeg", &PreparePicture},
                                                                   {".atlas", &PrepareAtlas},
                                                                   {".json", &PrepareJsonAsset}};
    return formats;
}

}  // namespace

void RegisterAssetFormat(std::string_view extension, AssetFormat format) {
    // A later registration replaces an earlier one, a built-in one too.
    Formats().insert_or_assign(std::string(extension), format);
}

PreparedAsset PrepareText(AssetFile file) {
    return PreparedSingle([bytes = std::move(file.bytes)]() mutable {
        auto text = std::make_shared<TextAsset>();
        // Moves the bytes out of the closure, so only the first run has them.
        text->bytes = std::move(bytes);
        return text;
    });
}

AssetFormat FormatOf(std::string_view fileName) {
    // Without a dot rfind gives npos, which min brings down to the size, since substr throws
    // beyond it. Case counts in the match.
    const auto found =
        Formats().find(fileName.substr(std::min(fileName.rfind('.'), fileName.size())));
    return found == Formats().end() ? &PrepareText : found->second;
}

}  // namespace tarvo::engine
