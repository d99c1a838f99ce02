/*
 * Empties the folder of downloaded content and restarts the app, at most once in a process.
 */
#include "framework/app/damaged_downloads.h"

#include <fmt/core.h>

#include "framework/app/lua_helper.h"
#include "framework/assets/asset_bundle_path_define.h"
#include "framework/core/quick_acess_utils.h"

namespace tarvo {
namespace {

bool hasSetAside = false;

}  // namespace

bool SetAsideDamagedDownloads(const std::string& file, std::string_view why) {
    // The flag is raised before anything else is done, so even an attempt that throws further down
    // uses up the one try.
    if (std::exchange(hasSetAside, true)) return false;
    Log::Error(
        fmt::format("{} is damaged ({}); the downloaded content is set aside and the app "
                    "starts again from its shipped content",
                    file, why));
    QuickAcessUtils::CheckDirectory(AssetBundlePathDefine::deCompressPath(), true);
    LuaHelper::ReStart();
    return true;
}

bool HaveDownloadsBeenSetAside() { return hasSetAside; }

}  // namespace tarvo
