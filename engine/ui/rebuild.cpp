#include "engine/ui/rebuild.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/scope_exit.h"
#include "engine/base/scratch.h"
#include "engine/scene/frame.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace tarvo::engine {
namespace {

// Graphics that keep making each other dirty go on in the next frame.
constexpr int kMostRounds = 8;

std::vector<Ref<Graphic>> waiting;
std::vector<Ref<Graphic>> rebuilding;
std::int64_t meshCount = 0;
bool isRunning = false;

}  // namespace

Event<>& UiRebuild::OnLayout() {
    static auto* const event = new Event<>;
    JoinFrameLoop();
    return *event;
}

Event<Graphic&>& UiRebuild::OnLayoutDirty() {
    static auto* const event = new Event<Graphic&>;
    return *event;
}

Event<>& UiRebuild::OnRebuilt() {
    static auto* const event = new Event<>;
    JoinFrameLoop();
    return *event;
}

void UiRebuild::Run() {
    if (std::exchange(isRunning, true)) return;
    const ScopeExit done([] { isRunning = false; });
    Canvas::FitAll();
    Guarded(OnLayout());
    for (int round = 0; round < kMostRounds && !waiting.empty(); ++round) {
        // The two lists trade places, so that a round copies nothing. The one that is to queue
        // the next round gets room for this one's, up to what a scratch list keeps: once a frame
        // has run, the next one like it allocates nothing.
        rebuilding.reserve(std::min(waiting.size(), kScratchKept));
        rebuilding.swap(waiting);
        for (const Ref<Graphic> graphic : rebuilding) {
            if (graphic) Rebuild(*graphic);
        }
        ClearScratch(rebuilding);
    }
    Guarded(OnRebuilt());
}

std::int64_t UiRebuild::MeshCount() { return meshCount; }

void UiRebuild::JoinFrameLoop() {
    [[maybe_unused]] static const ListenerId id = Frame::Listen(FramePhase::Layout, &Run);
}

void UiRebuild::Enqueue(Graphic& graphic) {
    JoinFrameLoop();
    if (!std::exchange(graphic.queued_, true)) waiting.emplace_back(graphic);
}

void UiRebuild::Rebuild(Graphic& graphic) {
    graphic.queued_ = false;
    if (graphic.IsActiveAndEnabled() && std::exchange(graphic.verticesDirty_, false)) {
        ++meshCount;
        Guarded([&] { graphic.UpdateGeometry(); });
    }
    if (graphic.IsActiveAndEnabled() && std::exchange(graphic.materialDirty_, false)) {
        Guarded([&] { graphic.UpdateMaterial(); });
    }
}

}  // namespace tarvo::engine
