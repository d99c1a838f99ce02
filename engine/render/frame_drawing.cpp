/*
 * Draws one frame into the display's target: clears it to black, runs the active cameras by
 * ascending depth, and then draws the overlay over them. Cameras and drawables are sorted by tuple
 * keys, and draw calls are collected in full before a painter gets them. A camera with
 * post-processing steps draws into a temporary texture first, which the steps then pass along to
 * the real target. The working lists are shared by all cameras, and each is cleared just before it
 * is filled.
 */
#include "engine/render/frame_drawing.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/scope_exit.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/painter.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"

namespace tarvo::engine {
namespace {

template <class Item, class... Key>
struct Sorted {
    // Compares the keys alone, element by element, so an item needs no order of its own.
    bool operator<(const Sorted& other) const { return key < other.key; }

    std::tuple<Key...> key;
    Item item;
};

// Kept between frames for their capacity.
std::vector<Sorted<Ref<Camera>, float, std::size_t>> cameras;
std::vector<Sorted<Drawable*, int, float, std::uint64_t>> seen;
std::vector<DrawCall> calls;
std::vector<Ref<Component>> postSteps;

void DrawSeenBy(const Camera* camera, Painter& painter) {
    // The overlay has no view. The zero matrix puts all its drawables at one distance, so that
    // sorting order and then rank decide.
    const Matrix4 toView = camera ? camera->WorldToView() : Matrix4(0);
    seen.clear();
    for (Drawable* drawable : Drawable::All()) {
        if (!drawable->IsSeenBy(camera)) continue;
        const float distance = MultiplyPoint(toView, drawable->SortingPoint()).z;
        // Negated so that the farther sorts first: distances 10 and 2 give the keys -10 and -2,
        // and the one at 10 is drawn before the other.
        seen.push_back({{drawable->sortingOrder, -Sortable(distance), drawable->Rank()}, drawable});
    }
    std::sort(seen.begin(), seen.end());
    calls.clear();
    for (const auto& entry : seen) entry.item->AppendDrawCalls(calls);
    for (const DrawCall& call : calls) painter.Draw(call);
}

// With any other clear mode neither clear is made, and the camera draws over what the target
// holds.
void DrawScene(const Camera& camera, const RenderTexture& target) {
    Painter painter(target, camera.Projection() * camera.WorldToView());
    if (camera.clearMode == ClearMode::Color) painter.Clear(camera.backgroundColor);
    if (camera.clearMode == ClearMode::Depth) painter.ClearDepth();
    DrawSeenBy(&camera, painter);
}

// Steps run in the order of the object's components. The list is made before the camera draws, so
// one that is disabled after this still has its step run, while a destroyed one is skipped.
void FindPostSteps(const Camera& camera) {
    postSteps.clear();
    for (const auto& component : camera.GetSceneObject().Components()) {
        if (component->IsActiveAndEnabled() && dynamic_cast<IPostProcess*>(component.get())) {
            postSteps.emplace_back(*component);
        }
    }
}

// A step that fails, or is gone by its turn, passes the picture on as it is.
void RunPostStep(Ref<Component> step, RenderTexture& source, RenderTexture& destination) {
    bool isDone = false;
    Guarded([&] {
        if (step) dynamic_cast<IPostProcess&>(*step).PostProcess(source, destination);
        // Read after the step has run: a component that was destroyed during its own step counts
        // as not done, and the blit replaces what it wrote.
        isDone = static_cast<bool>(step);
    });
    if (!isDone) Painter::Blit(source, destination);
}

void DrawWithPostSteps(const Camera& camera, const std::shared_ptr<RenderTexture>& target) {
    auto source = RenderTexture::Temporary(target->Width(), target->Height(), 24);
    // A camera that does not clear the colour draws over the target's picture, so the temporary
    // must start with it.
    if (camera.clearMode != ClearMode::Color) Painter::Blit(*target, *source);
    DrawScene(camera, *source);
    for (const Ref<Component>& step : postSteps) {
        // The last step, told by its address, writes to the real target. With steps A and B the
        // scene goes to one temporary, A writes to a second, and B from there to the target.
        auto destination = &step == &postSteps.back()
                               ? target
                               : RenderTexture::Temporary(target->Width(), target->Height());
        RunPostStep(step, *source, *destination);
        source = std::move(destination);
    }
}

void DrawCamera(Camera& camera) {
    Camera::current = camera;
    const ScopeExit done([] { Camera::current = nullptr; });
    // Shared for the whole call, so the target stays even if a step gives the camera another one.
    const auto target = IsAlive(camera.targetTexture) ? camera.targetTexture
                                                      : Display::Target().Share<RenderTexture>();
    FindPostSteps(camera);
    if (postSteps.empty()) {
        DrawScene(camera, *target);
    } else {
        DrawWithPostSteps(camera, target);
    }
    // A post-processing step may have destroyed the camera.
    if (!camera.IsDestroyed()) Camera::AfterRender()(camera);
}

// While the device is closed, one camera with a living target texture is enough; Draw then opens
// the device through Display::Target.
bool IsDrawingWanted() {
    const auto hasTarget = [](const Camera* camera) { return IsAlive(camera->targetTexture); };
    return Display::IsOpen() || std::ranges::any_of(Camera::All(), hasTarget);
}

}  // namespace

void FrameDrawing::JoinFrameLoop() {
    // The static makes further calls register nothing.
    [[maybe_unused]] static const ListenerId id = Frame::Listen(FramePhase::Draw, [] {
        if (IsDrawingWanted()) Draw();
    });
}

void FrameDrawing::Draw() {
    // If no frame is being drawn yet, this call of Target also shows the held frame and settles
    // where the new one goes.
    Painter(Display::Target()).Clear(Color::Black());
    cameras.clear();
    for (Camera* camera : Camera::All()) {
        // The index settles equal depths by the order of Camera::All: depths 1, 0, 1 draw the
        // second camera, then the first, then the third.
        cameras.push_back({{Sortable(camera->depth), cameras.size()}, camera});
    }
    std::sort(cameras.begin(), cameras.end());
    for (const auto& entry : cameras) {
        // Asked again here, since what ran for an earlier camera may have destroyed or disabled
        // this one.
        if (entry.item && entry.item->IsActiveAndEnabled()) {
            Guarded([&] { DrawCamera(*entry.item); });
        }
    }
    Painter overlay(Display::Target());
    // Without this, the depth that the cameras left could hide parts of the overlay.
    overlay.ClearDepth();
    DrawSeenBy(nullptr, overlay);
}

}  // namespace tarvo::engine
