/*
 * Times a frame while the SDKs, the console and a network link are started but have nothing to do.
 * FrameWithIdleServices installs the desktop ports first, creates the configuration, and lets
 * StartSdks run frames until each start-up asset has reported back. The break point console and
 * the link follow, and then Frame::Run is what gets measured. The scene is cleared before the
 * ports are uninstalled.
 */
#include "bench/goal.h"
#include "desktop/desktop_ports.h"
#include "engine/base/files.h"
#include "engine/scene/app.h"
#include "engine/scene/frame.h"
#include "framework/assets/app_config.h"
#include "framework/net/zub_net.h"
#include "framework/platform/attribution_reports.h"
#include "framework/platform/local_notifications.h"
#include "framework/platform/sdk_start_up_assets.h"
#include "framework/tools/orvex_break_point.h"
#include "sample/server/link_server.h"

namespace tarvo {
namespace {

template <class... StartUpAssets>
void StartSdks() {
    // The callbacks hold this counter by reference, so the function may return only once it is
    // zero. With six assets it starts at 6, and frames run until the last one has called back.
    std::size_t waiting = sizeof...(StartUpAssets);
    (std::make_shared<StartUpAssets>()->DoInit([&] { --waiting; }), ...);
    while (waiting > 0) Frame::Run();
}

void FrameWithIdleServices(benchmark::State& state) {
    InstallDesktopPorts();
    WriteFile(JoinPath(App::shippedFolder, "ver.txt"), AsBytes("{}"));
    AppConfig::instance = std::make_shared<AppConfig>();
    StartSdks<KorvaneSDK_AdjustAutoInit, KorvaneSDK_AppLovinMAXAutoInit, KorvaneSDK_BuglyAutoInit,
              KorvaneSDK_FaceBookAutoInit, KorvaneSDK_FirebaseAutoInit,
              KorvaneSDK_GooglePlayAutoInit>();
    KorvaneSDK_Adjust::Instance().InitManual();
    KorvaneSDK_LocalNotificationV2::Instance().RegisterNotificationChannel();
    OrvexBreakPoint::isInBuild = true;
    OrvexBreakPoint::Instance().StartDebug(0);
    const sample::LinkServer server;
    ZubNet::Instance().Connect({"127.0.0.1"}, server.Port(), false);

    RunWithoutAllocating(state, Frame::Run);
    Scene::Clear();
    UninstallDesktopPorts();
}

const Goals kGoals{{.name = "A frame with every SDK, the console and a link started and idle",
                    .measured = &FrameWithIdleServices}};

}  // namespace
}  // namespace tarvo
