// A frame that is drawn and handed to the driver, but not on the screen yet. The display holds
// each frame so that the next frame's scripts, hit tests and layout run while the driver draws it,
// and shows it when the next frame starts drawing.
//
// A frame is held for at most as long as the frame before it took, and 16 to 50 ms: past that, a
// script that runs on shows it between two of its instructions (or when it returns from the native
// call that it is in), and so does the next step of the frame loop.
#pragma once

#include "engine/base/callback.h"

namespace tarvo::engine {

class HeldFrame {
public:
    // `show` puts the frame on the screen. Main thread only, as everything here is.
    static void Hold(Action<> show);
    // Shows the held frame, if there is one.
    static void Show();
    // Shows it if it has been held for its time; costs a load of a flag when it has not.
    static void ShowIfLate();
};

}  // namespace tarvo::engine
