#include "desktop/desktop_ports.h"

#include "desktop/desktop_device.h"
#include "desktop/desktop_java.h"

namespace tarvo {

void InstallDesktopPorts() {
    Device::Install<DesktopDevice>();
    Java::Install<DesktopJava>();
}

void UninstallDesktopPorts() {
    Java::Uninstall();
    Device::Uninstall();
}

}  // namespace tarvo
