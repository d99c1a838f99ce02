// The desktop's implementation of every port.
#pragma once

namespace tarvo {

void InstallDesktopPorts();
// Joins the threads that the stand-ins answer on.
void UninstallDesktopPorts();

}  // namespace tarvo
