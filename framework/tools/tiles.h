// Tile files: texts whose content is the scripts' affair.
#pragma once

#include "engine/content/asset.h"
#include "framework/core/prelude.h"

namespace tarvo {

// Hands out those that a level's template carries, which are named "tiles_1", "tiles_2" and so on.
class TilesFileManager final : public Component {
public:
    static void Describe(Class<TilesFileManager>& c);

    static std::optional<std::string> GetText(int n);
    static int GetLenght();
    // Logs an error if any is missing.
    static void initfile(const TilesFileManager& tar);

    void OnCreate() override;

    static inline Ref<TilesFileManager> instance;
    // The first place is not used.
    std::vector<std::shared_ptr<TextAsset>> tilesFile;
};

// Reads and writes them for a level editor. A cancelled dialog gives the empty path, or false.
struct TilesEditorManager : Object {
    static void Describe(Class<TilesEditorManager>& c);

    static std::string LoadTilesFile();
    static bool SaveTilesFile(const std::string& info);
    static bool SaveTilesFileWithPath(const std::string& info, const std::string& path);
};

}  // namespace tarvo
