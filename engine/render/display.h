// The window and its drawing device. A window's frames are drawn straight into it; a headless run's
// into a texture of the screen's size, which holds exactly what a window would show. A window's
// frames go into such a texture too, copied to the window when shown, once something reads the
// screen between frames: the window keeps no picture of a frame once it has been shown.
//
// A window's frame is handed to the driver at the end of the frame and shown when the next frame
// starts drawing (see HeldFrame), so that the driver draws it while the next frame's scripts run.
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

    // What the frame is drawn into: the window, or the texture that keeps the picture.
    static RenderTexture& Target();
    // The frame as far as it is drawn, opaque. It is complete at the end of the frame and stays
    // until the next one is drawn. Read after a frame that went straight to the window, it draws
    // that frame again, and from then on the frames are kept.
    static Picture ReadScreen();
    // For one who will read the screen between frames: every frame is kept from now on.
    static void KeepFrames();
    // What the textures and buffers handed to the device take there, by the sizes that were
    // sent, for as long as they are ours; what the driver keeps beside them is not counted.
    static std::int64_t BytesHeld();
    // The bytes of vertices sent to the device so far.
    static std::int64_t VertexBytesSent();

    // For the display's own use: stands for the window in whatever draws into a target.
    static std::shared_ptr<RenderTexture> MakeWindowTarget();
};

}  // namespace tarvo::engine
