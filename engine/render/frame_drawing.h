// The Draw phase: each camera in turn with its post-processing and after-render steps, and then
// the overlay.
#pragma once

namespace tarvo::engine {

class FrameDrawing {
public:
    static void JoinFrameLoop();
    static void Draw();
};

}  // namespace tarvo::engine
