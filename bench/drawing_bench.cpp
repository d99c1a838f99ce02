/*
 * Measures what a frame of 2,000 images costs when nothing, one colour or one position changes,
 * and how a whole launch compares with opening a bare window. The image benchmarks build one
 * scene, read the engine's counters after its first frame, and hold their growth per frame to a
 * limit. The launch benchmarks run each step in a forked child, so that the peak memory read
 * afterwards belongs to that child.
 */
#include <SDL.h>
#include <SDL_opengles2.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/goal.h"
#include "engine/render/display.h"
#include "engine/render/painter.h"
#include "engine/scene/app.h"
#include "engine/scene/frame.h"
#include "engine/ui/rebuild.h"
#include "framework/ui/graphics/t_image.h"
#include "tests/support/pixels.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

// Two sprites of one page, turn by turn. Gives one of the images.
TImage& ShowImages() {
    Transform& canvas = SceneObject::CreateUi("Canvas").AddComponent<Canvas>().GetTransform();
    const auto page = TextureOf(2, {kRed, kGreen});
    const std::array sprites{Sprite::Of(page), Sprite::Of(page)};
    // Points the second sprite at the other half of the page. Without this, neighbouring images
    // would not differ in their part of the texture.
    sprites[1]->rect = {1, 0, 1, 1};
    for (int i = 0; i < 2000; ++i) {
        auto& image = SceneObject::CreateUi("Image", &canvas).AddComponent<TImage>();
        image.SetSprite(sprites[i % 2]);
        image.GetTransform().SetSizeDelta({12, 12});
        // Forty columns and fifty rows, 16 apart, so images 12 wide never overlap. Image 1000, the
        // one that is changed later, is in column 0 of row 25, at (-320, 0).
        image.GetTransform().SetAnchoredPosition({i % 40 * 16 - 320, i / 40 * 16 - 400});
    }
    Display::Open();
    Frame::Run();
    return *canvas.GetChild(1000).GetSceneObject().GetComponent<TImage>();
}

// Alternates between two alphas, so that each frame brings a colour unlike the last.
void Recolour(TImage& image) { image.SetColor({1, 1, 1, Time::Frame() % 2 ? 0.5f : 0.9f}); }
void Move(TImage& image) { image.GetTransform().SetAnchoredPosition({Time::Frame() % 100, 0}); }
void Leave(TImage&) {}

template <void (*kChange)(TImage&), int kMostRebuilt>
void FrameOfImages(benchmark::State& state) {
    TImage& image = ShowImages();
    const auto calls = Painter::DrawCallCount();
    const auto meshes = UiRebuild::MeshCount();
    RunWithoutAllocating(state, [&] {
        kChange(image);
        Frame::Run();
    });
    // RunWithoutAllocating calls its step once before the timed loop, and the counters see that
    // frame too: 100 iterations make 101 frames.
    const auto frames = static_cast<double>(state.iterations() + 1);
    LimitCounter(state, "draw calls", (Painter::DrawCallCount() - calls) / frames, 1);
    LimitCounter(state, "meshes rebuilt", (UiRebuild::MeshCount() - meshes) / frames, kMostRebuilt);
    Scene::Clear();
}

// Runs `step` in a process of its own, and gives that one's peak memory in MiB.
template <class Step>
double MemoryOf(Step step) {
    const pid_t child = fork();
    // `_exit` skips the exit handlers and the stdio buffers that the child inherited from its
    // parent.
    if (child == 0) _exit(step());
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    // Non-zero for a step that returned an error as well as for a child killed by a signal.
    if (status != 0) throw Error("the measured process failed");
    // Linux gives ru_maxrss in KiB.
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

int ShowBareWindow() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_Init(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* const window =
        SDL_CreateWindow("", 0, 0, Screen::Width(), Screen::Height(), SDL_WINDOW_OPENGL);
    if (!SDL_GL_CreateContext(window)) return 1;
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    // Waits for the driver to finish, so that the drawing is part of what is measured.
    glFinish();
    return 0;
}

void BareWindow(benchmark::State& state) {
    for (auto _ : state) MemoryOf(ShowBareWindow);
}

void FirstFrame(benchmark::State& state) {
    const TestApp app;
    app.Pack();
    const auto play = [&] {
        // On success execl does not return. On failure it gives -1, which becomes a non-zero exit
        // status and makes MemoryOf throw.
        return execl(ProgramPath("tarvo").c_str(), "tarvo", app.folder.Path("app").c_str(),
                     "--data", app.folder.Path("data").c_str(), "--headless", "--frames", "1",
                     nullptr);
    };
    double memory = 0;
    for (auto _ : state) memory = MemoryOf(play);
    LimitCounter(state, "memory ratio", memory / MemoryOf(ShowBareWindow), 1.5);
}

const Goals kGoals{
    {.name = "Drawing 2,000 images of one atlas, unchanged", .measured = &FrameOfImages<Leave, 0>},
    {.name = "Drawing them with one recoloured", .measured = &FrameOfImages<Recolour, 1>},
    {.name = "Drawing them with one moved", .measured = &FrameOfImages<Move, 1>},
    {.name = "Drawing the smallest app's first frame, from launch to exit",
     .measured = &FirstFrame,
     .baseline = &BareWindow,
     .against = "a bare window",
     .atMost = 2}};

}  // namespace
}  // namespace tarvo
