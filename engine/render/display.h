// The window and its drawing device. Frames are drawn into a texture of the screen's size, which is
// then shown, so a headless run draws exactly what a window would.
//
// Until the device is open no frame is drawn. The player opens it; so does reading pixels, a blit,
// and a camera that has a target texture.
#pragma once

#include "engine/render/render_texture.h"

namespace tarvo::engine {

class Display {
public:
    // Nothing if it is open already. The Error says what is missing.
    static void Open();
    static bool IsOpen();
    // Differs for each time that the device is opened, and is 0 while it is closed.
    static unsigned Generation();

    // What the frame is drawn into.
    static RenderTexture& Target();
    // The frame as far as it is drawn, opaque. It is complete at the end of the frame and stays
    // until the next one is drawn.
    static Picture ReadScreen();
};

}  // namespace tarvo::engine
