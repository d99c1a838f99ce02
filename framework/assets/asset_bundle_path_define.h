// Where bundles and downloads lie, and in which order their copies are looked for. Each path is
// worked out when it is first used and then stays for the process.
#pragma once

#include "framework/core/prelude.h"

namespace tarvo {

struct AssetBundlePathDefine {
    static void Describe(Class<AssetBundlePathDefine>& c);

    static constexpr std::string_view platform = "android";
    static constexpr std::string_view outTmpPath = "TarvoOutput/AssetBundle/";
    static constexpr std::string_view luaOutTmpPath = "TarvoOutput/Lua/";

    static const std::string& platformHexName();
    // The downloaded content and the shipped content.
    static const std::string& deCompressPath();
    static const std::string& projectExportPath();
    static const std::string& downloadTmpPath();
    static const std::string& editorExportPath();
    static const std::string& editorLuaExportPath();

    // The platform's cache folder. It is asked for until it is known.
    static std::optional<std::string> apkTempPath();
    static inline Callback<std::optional<std::string>()> askForCachePath;

    // The folders that bundles are looked for in, in order.
    static std::vector<std::string>& loadedPath();
    // The copies of a stored file that are worth trying: those that exist, and the last folder's.
    static std::vector<std::string> CopiesOf(const std::string& storedName);

    // Hears of a copy in the downloaded-content folder that exists and does not open. The app sets
    // it.
    static inline Callback<void(const std::string& path)> onDamagedDownload;
    // Tells it of `path` if that is in the downloaded-content folder.
    static void ReportUnopened(const std::string& path);
};

inline constexpr std::string_view kBundleExtension = ".ab";

// The stored name of the bundle that is named after an asset.
std::string BundleFileName(std::string_view assetName);

}  // namespace tarvo
