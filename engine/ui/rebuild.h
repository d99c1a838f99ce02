// The UI's share of the Layout phase: canvases fit the screen, layouts arrange their rectangles,
// and the graphics that are dirty make their meshes and fetch their materials.
#pragma once

#include <cstdint>

#include "engine/base/event.h"

namespace tarvo::engine {

class Graphic;

class UiRebuild {
public:
    // Raised every frame, after the canvases have their sizes and before any mesh is rebuilt.
    static Event<>& OnLayout();
    // Raised when the size that a graphic would like to have may have changed.
    static Event<Graphic&>& OnLayoutDirty();

    // Raised every frame, when everything is where it will be drawn.
    static Event<>& OnRebuilt();

    // Does it all now, for code that cannot wait for the frame. Graphics that become dirty
    // meanwhile are rebuilt in the same run.
    static void Run();

    // How many meshes have been rebuilt so far.
    static std::int64_t MeshCount();

private:
    friend class Canvas;
    friend class Graphic;

    static void JoinFrameLoop();
    static void Enqueue(Graphic& graphic);
    static void Rebuild(Graphic& graphic);
};

}  // namespace tarvo::engine
