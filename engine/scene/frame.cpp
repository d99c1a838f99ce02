/*
 * Runs one frame as a fixed sequence of phases, hooks and routine passes, and takes the app down
 * at the end. Listeners hang on one event per phase, which Raise calls; components and routines
 * are reached through HookList and Routines.
 */
#include "engine/scene/frame.h"

#include <array>

#include "engine/base/log.h"
#include "engine/scene/hook_list.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"

namespace tarvo::engine {
namespace {

Event<>& PhaseEvent(FramePhase phase) {
    constexpr auto kCount = static_cast<std::size_t>(FramePhase::Shutdown) + 1;
    // Never deleted, so it outlasts static objects that may still use it at exit.
    static auto* const events = new std::array<Event<>, kCount>;
    return (*events)[static_cast<std::size_t>(phase)];
}

void Raise(FramePhase phase) { PhaseEvent(phase)(); }

void BetweenSteps() {
    if (Frame::betweenSteps) Frame::betweenSteps();
}

}  // namespace

void Frame::Run() {
    Time::BeginFrame();
    Raise(FramePhase::Input);
    BetweenSteps();
    Raise(FramePhase::Pointer);
    BetweenSteps();

    HookList::RunStarts();
    HookList::RunUpdates();
    BetweenSteps();
    Routines::ResumeDue();
    BetweenSteps();
    // What came to life since is started now, so that it is not drawn unprepared.
    HookList::RunStarts();
    HookList::RunLateUpdates();
    BetweenSteps();

    Raise(FramePhase::Layout);
    BetweenSteps();
    Raise(FramePhase::Draw);
    Raise(FramePhase::BeforeGui);
    HookList::RunGui();
    Raise(FramePhase::AfterGui);

    Routines::ResumeAtEndOfFrame();
    Raise(FramePhase::Present);
    Scene::EndFrame();
}

void Frame::Shutdown() {
    // Components hear of the quit while they still exist, and Shutdown is raised only once the
    // scene is cleared.
    Scene::Broadcast([](Component& component) { component.OnAppQuit(); });
    Scene::Clear();
    Raise(FramePhase::Shutdown);
}

ListenerId Frame::Listen(FramePhase phase, Action<> listener) {
    // Guarded one by one, so a listener that throws does not keep the others from running.
    return PhaseEvent(phase).Add([listener = std::move(listener)] { Guarded(listener); });
}

void Frame::Unlisten(FramePhase phase, ListenerId id) { PhaseEvent(phase).Remove(id); }

}  // namespace tarvo::engine
