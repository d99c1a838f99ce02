#include "engine/render/display.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <fmt/core.h>

#include "engine/base/c_handle.h"
#include "engine/base/error.h"
#include "engine/render/device_objects.h"
#include "engine/render/frame_drawing.h"
#include "engine/render/held_frame.h"
#include "engine/render/painter.h"
#include "engine/scene/app.h"
#include "engine/scene/frame.h"
#include "engine/scene/time.h"

namespace tarvo::engine {
namespace {

enum class Drawn { Nothing, IntoWindow, IntoKept };

struct Device {
    CHandle<SDL_Window, SDL_DestroyWindow> window;
    CHandle<void, SDL_GL_DeleteContext> context;
    bool isShown = false;
    // Keeps the frames' pictures; a headless run's frames are drawn into it alone.
    std::shared_ptr<RenderTexture> kept;
    std::shared_ptr<RenderTexture> windowTarget;
    bool keepsFrames = false;
    // Where the frame that is being drawn, or was last, goes; and whether it is still being drawn.
    Drawn drawn = Drawn::Nothing;
    bool isDrawing = false;
};

// A plain pointer, so that nothing of the driver runs in a static destructor.
Device* device = nullptr;
unsigned generation = 0;

[[noreturn]] void ThrowNoGl() {
    throw Error(fmt::format(
        "OpenGL ES 3.0 is not available ({}). Install a driver: on Debian and Ubuntu, the packages "
        "libgles2, libegl1, libegl-mesa0 and libgl1-mesa-dri.",
        SDL_GetError()));
}

void StartVideo() {
    if (App::isHeadless) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // Nobody reads the events that signals would be turned into.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // Without a display SDL falls back on a driver that shows nothing.
    const bool fellBack = started && !SDL_GetHint(SDL_HINT_VIDEODRIVER) &&
                          std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen";
    if (!App::isHeadless && (!started || fellBack)) {
        throw Error("There is no display to open a window on. Run with --headless.");
    }
    if (!started) ThrowNoGl();

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // A window is drawn into as the kept picture is, depth and all.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, App::isHeadless ? 0 : 24);
    // The driver stays loaded for good: some lose track of their memory when they are unloaded.
    if (SDL_GL_LoadLibrary(nullptr) != 0) ThrowNoGl();
}

std::unique_ptr<Device> MakeDevice() {
    StartVideo();
    auto made = std::make_unique<Device>();
    made->isShown = !App::isHeadless;
    const glm::ivec2 size = made->isShown ? glm::ivec2(Screen::Size()) : glm::ivec2(1);
    const Uint32 flags = made->isShown ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_HIDDEN;
    made->window.reset(SDL_CreateWindow(App::name.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                        SDL_WINDOW_OPENGL | flags));
    if (!made->window) ThrowNoGl();
    made->context.reset(SDL_GL_CreateContext(made->window.get()));
    if (!made->context) ThrowNoGl();
    SDL_GL_SetSwapInterval(made->isShown && !Time::IsFixed() ? 1 : 0);
    return made;
}

glm::ivec2 WindowSize() {
    glm::ivec2 size;
    SDL_GL_GetDrawableSize(device->window.get(), &size.x, &size.y);
    return size;
}

void FollowWindow() {
    if (!device || !device->isShown) return;
    const glm::ivec2 size = WindowSize();
    if (size.x > 0 && size.y > 0) Screen::Resize(size.x, size.y);
}

// One of the screen's size, made again when that changes or it is destroyed.
RenderTexture& OfScreenSize(std::shared_ptr<RenderTexture>& target, bool isWindow) {
    if (!IsAlive(target) || Vector2(target->Width(), target->Height()) != Screen::Size()) {
        target = isWindow ? Display::MakeWindowTarget()
                          : std::make_shared<RenderTexture>(Screen::Width(), Screen::Height(), 24);
        target->name = isWindow ? "window" : "screen";
    }
    return *target;
}

RenderTexture& TargetOf(Drawn drawn) {
    return drawn == Drawn::IntoWindow ? OfScreenSize(device->windowTarget, true)
                                      : OfScreenSize(device->kept, false);
}

void Swap() {
    if (device) SDL_GL_SwapWindow(device->window.get());
}

// The driver starts drawing the frame now, and it is shown when the next frame starts drawing:
// a swap waits for the driver to finish, and the scripts of the next frame run in that time.
void Present() {
    if (!device) return;
    device->isDrawing = false;
    // Nothing else holds a headless run back, and the driver would queue frame upon frame.
    if (!device->isShown) return glFinish();
    if (device->drawn == Drawn::IntoKept) {
        CopyPixels(TargetOf(Drawn::IntoKept), TargetOf(Drawn::IntoWindow));
    }
    glFlush();
    HeldFrame::Hold(&Swap);
}

void Close() {
    HeldFrame::Show();
    delete std::exchange(device, nullptr);
}

}  // namespace

void Display::Open() {
    if (device) return;
    device = MakeDevice().release();
    if (++generation > 1) return;
    FrameDrawing::JoinFrameLoop();
    Frame::Listen(FramePhase::Input, &FollowWindow);
    Frame::Listen(FramePhase::Present, &Present);
    Frame::Listen(FramePhase::Shutdown, &Close);
}

bool Display::IsOpen() { return device != nullptr; }

unsigned Display::Generation() { return device ? generation : 0; }

std::int64_t Display::BytesHeld() { return DeviceBytesHeld(); }

std::int64_t Display::VertexBytesSent() { return DeviceVertexBytesSent(); }

RenderTexture& Display::Target() {
    Open();
    if (!std::exchange(device->isDrawing, true)) {
        HeldFrame::Show();
        device->drawn =
            device->isShown && !device->keepsFrames ? Drawn::IntoWindow : Drawn::IntoKept;
    }
    return TargetOf(device->drawn);
}

Picture Display::ReadScreen() {
    const bool isGone = IsOpen() && device->drawn == Drawn::IntoWindow && !device->isDrawing;
    if (isGone) KeepFrames();
    if (!IsOpen() || isGone) {
        Open();
        FrameDrawing::Draw();
    }
    Picture picture = Painter::Read(Target());
    for (Color32& pixel : picture.pixels) pixel.a = 255;
    return picture;
}

std::shared_ptr<RenderTexture> Display::MakeWindowTarget() {
    auto target = std::make_shared<RenderTexture>(Screen::Width(), Screen::Height(), 24);
    target->isWindow_ = true;
    return target;
}

void Display::KeepFrames() {
    Open();
    device->keepsFrames = true;
}

}  // namespace tarvo::engine
