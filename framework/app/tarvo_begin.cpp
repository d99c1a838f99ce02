#include "framework/app/tarvo_begin.h"

#include <fmt/core.h>

#include <clocale>

#include "engine/base/files.h"
#include "engine/reflect/class.h"
#include "engine/scene/app.h"
#include "framework/app/app_version.h"
#include "framework/app/damaged_downloads.h"
#include "framework/app/lua_helper.h"
#include "framework/app/orvex_entry.h"
#include "framework/assets/app_config.h"
#include "framework/assets/asset_bundle_path_define.h"
#include "framework/assets/atlas_relative.h"
#include "framework/assets/loader.h"
#include "framework/core/markers.h"
#include "framework/core/quick_acess_utils.h"
#include "framework/platform/korvane_sdk.h"
#include "framework/platform/korvane_sdk_ui.h"
#include "framework/platform/native_extension.h"
#include "framework/platform/user_center.h"
#include "framework/ui/controls/notch_adjust.h"
#include "framework/ui/text/t_text.h"

namespace tarvo {
namespace {

using Paths = AssetBundlePathDefine;

std::optional<DottedVersion> ParseVersion(std::string_view text) {
    const std::optional<DottedVersion> version = DottedVersion::Parse(text);
    if (!version)
        Log::Error(fmt::format("\"{}\" is not a dotted version that ends in a number", text));
    return version;
}

// True for content that was made for another app than the one which is installed.
bool IsOutdated(const AppConfig& config) {
    const std::optional<DottedVersion> content = ParseVersion(config.version);
    const std::optional<DottedVersion> app = content ? ParseVersion(App::version) : std::nullopt;
    return app && IsOutdatedFor(*content, *app);
}

// Gives true if the app restarts without its downloads. That is tried once: if it is the shipped
// content that is outdated, or the downloads cannot be deleted, restarting would never end.
bool DiscardOutdatedDownloads() {
    static bool justDiscarded = false;
    const bool mayDiscard = !std::exchange(justDiscarded, false);
    if (!AppConfig::instance || !IsOutdated(*AppConfig::instance)) return false;

    const std::string configFile = BundleFileName(AppConfig::configAssetName);
    if (!mayDiscard || !FileExists(JoinPath(Paths::deCompressPath(), configFile))) {
        Log::Error(fmt::format("the content's version {} does not fit the app's version {}",
                               AppConfig::instance->version, App::version));
        return false;
    }
    QuickAcessUtils::CheckDirectory(Paths::deCompressPath(), true);
    LuaHelper::ReStart();
    return justDiscarded = true;
}

// A copy into the downloaded content that was cut off left a mix of two versions. Neither can be
// had whole again, so the shipped content runs, and its update comes anew.
void SetAsideUnfinishedDownloads() {
    const std::string& downloads = Paths::deCompressPath();
    if (!QuickAcessUtils::IsUnfinished(downloads)) return;
    Log::Error(fmt::format("{} was cut off while it changed; its content is set aside", downloads));
    QuickAcessUtils::CheckDirectory(downloads, true);
}

std::optional<std::string> AskJavaForCachePath() {
    const Value path = NativeExtension::TryCall("GetCachePath");
    return Convert<std::optional<std::string>>::From(path);
}

}  // namespace

void TarvoBegin::Describe(Class<TarvoBegin>& c) {
    c.Base<Component>().Summary(
        "Where the app begins, on an object of scene 0: it shows the splash, checks the "
        "configuration's version, starts the outside services and then the scripts, again at "
        "every restart.");
}

void TarvoBegin::OnStart() {
    // Numbers are read and written the en-US way, whatever the device's locale is.
    std::setlocale(LC_NUMERIC, "C");
    Paths::askForCachePath = &AskJavaForCachePath;
    Paths::onDamagedDownload = [](const std::string& path) {
        SetAsideDamagedDownloads(path, "it does not open");
    };
    KorvaneSDK::Instance().FullScreenRequest();
    GetSceneObject().AddComponent<DevelopmentTips>();
    KorvaneSDKUI::Instance().ShowSplash(true);

    SetAsideUnfinishedDownloads();
    const bool wereSetAside = HaveDownloadsBeenSetAside();
    AtlasRelative::Init();
    AppConfig::Init();
    if (!wereSetAside && HaveDownloadsBeenSetAside()) return;
    if (DiscardOutdatedDownloads()) return;
    // The scene may be waiting for atlases, which the loader answers once it exists.
    Loader::Instance();
    if (NotchAdjust::IsWideScreen()) NotchAdjust::isNotch = true;
    if (KorvaneUserCenter::IsConfigured()) KorvaneUserCenter::TrackPreLogin("Begin", 0, "", "");

    Init();
}

void TarvoBegin::Init() {
    TText::getValueFunc = nullptr;
    NativeExtension::Instance().InitSDKS([] {
        KorvaneSDKUI::Instance().ShowSplash(false);
        OrvexEntry::Instance().BeginLua();
    });
}

}  // namespace tarvo
