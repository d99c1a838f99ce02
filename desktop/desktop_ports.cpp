#include "desktop/desktop_ports.h"

#include "desktop/desktop_device.h"
#include "desktop/desktop_haptics.h"
#include "desktop/desktop_java.h"

namespace tarvo {

void InstallDesktopPorts() {
    Device::Install<DesktopDevice>();
    Haptics::Install<DesktopHaptics>();
    Java::Install<DesktopJava>();
}

void UninstallDesktopPorts() {
    Java::Uninstall();
    Haptics::Uninstall();
    Device::Uninstall();
}

}  // namespace tarvo
