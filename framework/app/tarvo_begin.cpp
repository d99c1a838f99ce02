/*
 * Runs the start-up sequence, from the first hooks to the launch of the scripts. OnStart installs
 * the path hooks, shows the splash, repairs and checks the downloaded content, and hands over to
 * Init, which waits for the SDKs before it starts the VM. The order matters: the hooks must be in
 * place before the configuration is read, and the version check needs that configuration.
 */
#include "framework/app/tarvo_begin.h"

#include <clocale>

#include "engine/reflect/class.h"
#include "framework/app/downloaded_content.h"
#include "framework/app/orvex_entry.h"
#include "framework/assets/app_config.h"
#include "framework/assets/asset_bundle_path_define.h"
#include "framework/assets/atlas_relative.h"
#include "framework/assets/loader.h"
#include "framework/core/markers.h"
#include "framework/platform/korvane_sdk.h"
#include "framework/platform/korvane_sdk_ui.h"
#include "framework/platform/native_extension.h"
#include "framework/platform/user_center.h"
#include "framework/ui/controls/notch_adjust.h"
#include "framework/ui/text/t_text.h"

namespace tarvo {
namespace {

using Paths = AssetBundlePathDefine;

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
    // Covers downloaded files that fail to open; those that open but do not decode are reported by
    // OrvexEntry itself.
    Paths::onDamagedDownload = [](const std::string& path) {
        DownloadedContent::SetAsideDamaged(path, "it does not open");
    };
    KorvaneSDK::Instance().FullScreenRequest();
    GetSceneObject().AddComponent<DevelopmentTips>();
    KorvaneSDKUI::Instance().ShowSplash(true);

    DownloadedContent::Recover();
    AtlasRelative::Init();
    AppConfig::Init();
    // If a new start is already under way after these reads, the rest of the sequence is left to
    // it.
    if (DownloadedContent::IsStartingAgain()) return;
    if (DownloadedContent::DiscardIfOutdated() == DownloadedContent::Outcome::StartsAgain) return;
    // The scene may be waiting for atlases, which the loader answers once it exists.
    Loader::Instance();
    // The flag is only ever raised here, so a value set elsewhere survives on a narrow screen.
    if (NotchAdjust::IsWideScreen()) NotchAdjust::isNotch = true;
    if (KorvaneUserCenter::IsConfigured()) KorvaneUserCenter::TrackPreLogin("Begin", 0, "", "");

    Init();
}

void TarvoBegin::Init() {
    // This hook is static and would otherwise carry over from the run before a restart.
    TText::getValueFunc = nullptr;
    NativeExtension::Instance().InitSDKS([] {
        KorvaneSDKUI::Instance().ShowSplash(false);
        // BeginLua throws if a VM exists, so this callback must run once per start.
        OrvexEntry::Instance().BeginLua();
    });
}

}  // namespace tarvo
