// Passes on what the operating system reports: keys, text, mouse and fingers to Input; focus, pause
// and quit to App; a new window size to Screen.
#pragma once

namespace tarvo::engine {

// Call it before each frame. It does nothing while no window is open.
void PumpSystemEvents();

}  // namespace tarvo::engine
