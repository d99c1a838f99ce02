// The frame loop. The engine's other parts join it by listening to a phase, from the time they are
// first used; the order is this:
//
//   Input, Pointer
//   start hooks, updates
//   routines that wait for a frame, a time or a condition
//   late updates
//   Layout, Draw, BeforeGui, GUI hooks, AfterGui
//   routines that wait for the end of the frame
//   Present
//   deferred destruction, a requested scene load
#pragma once

#include "engine/base/event.h"

namespace tarvo::engine {

enum class FramePhase {
    Input,
    Pointer,
    Layout,
    Draw,
    BeforeGui,
    AfterGui,
    // The picture goes to the screen and the sound to its device.
    Present,
    // Once, after the scene is gone: devices close and threads are joined.
    Shutdown,
};

class Frame {
public:
    static void Run();

    // Tells the components that the app quits, destroys the scene and raises Shutdown.
    static void Shutdown();

    // A listener that throws is logged, and the frame goes on.
    static ListenerId Listen(FramePhase phase, Action<> listener);
    static void Unlisten(FramePhase phase, ListenerId id);

    // Called between the loop's steps before drawing, where the display shows a frame that has
    // waited too long. It must not throw.
    static inline void (*betweenSteps)() = nullptr;
};

}  // namespace tarvo::engine
