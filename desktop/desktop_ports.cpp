/*
 * Puts a desktop object behind each of the engine's ports, and takes them out again.
 */
#include "desktop/desktop_ports.h"

#include "desktop/desktop_ads.h"
#include "desktop/desktop_device.h"
#include "desktop/desktop_file_dialogs.h"
#include "desktop/desktop_haptics.h"
#include "desktop/desktop_java.h"
#include "desktop/desktop_services.h"

namespace tarvo {

void InstallDesktopPorts() {
    Device::Install<DesktopDevice>();
    FileDialogs::Install<DesktopFileDialogs>();
    Haptics::Install<DesktopHaptics>();
    // Install gives the new DesktopJava, and the plugin adds its class to that very object, so
    // this cannot come before Java is installed.
    AddGooglePlayPlugin(Java::Install<DesktopJava>());
    AdSdk::Install<DesktopAds>();
    Analytics::Install<DesktopAnalytics>();
    Attribution::Install<DesktopAttribution>();
    CrashAgentSdk::Install<DesktopCrashAgent>();
    CrashReporter::Install<DesktopCrashReporter>();
    Notifications::Install<DesktopNotifications>();
    SocialLogin::Install<DesktopSocialLogin>();
}

// The exact reverse of the installation. A port added there needs its line here, in the mirrored
// place.
void UninstallDesktopPorts() {
    SocialLogin::Uninstall();
    Notifications::Uninstall();
    CrashReporter::Uninstall();
    CrashAgentSdk::Uninstall();
    Attribution::Uninstall();
    Analytics::Uninstall();
    AdSdk::Uninstall();
    Java::Uninstall();
    Haptics::Uninstall();
    FileDialogs::Uninstall();
    Device::Uninstall();
}

}  // namespace tarvo
