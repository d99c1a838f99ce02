/*
 * Runs coroutines step by step from the frame loop. Start puts a RunningRoutine on a shared list
 * and runs it to its first wait; await_suspend records there what it waits for, and the passes of
 * the frame resume the entries whose wait is over. A routine awaited directly becomes the
 * innermost of the same entry, while RoutineEnd waits for a separate one. An entry without an
 * owner has ended, but stays listed until a pass is over, so indices hold during a walk.
 */
#include "engine/scene/routine.h"

#include <optional>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/time.h"

namespace tarvo::engine {
namespace {

// Ten steps of 0.1 s must count as a second, although floats make them a hair less.
constexpr double kClockTolerance = 1e-6;

std::int64_t endOfFramePass = 0;

}  // namespace

// A started routine together with the chain of routines that it is awaiting.
struct detail::RunningRoutine {
    enum class Wait { Nothing, Clock, EndOfFrame, Routine };

    RunningRoutine(Component& component, Routine routine)
        : owner(&component), root(std::move(routine)), innermost(root->coroutine_) {
        innermost.promise().running = this;
        ++owner->runningRoutines_;
    }

    void Resume() {
        // Still Nothing after the run means that the root finished or threw, and the routine is
        // stopped below.
        wait = Wait::Nothing;
        resuming = true;
        Guarded([this] { RunToNextWait(); });
        resuming = false;
        if (wait == Wait::Nothing || !owner) Stop();
    }

    // Awaiting a routine leaves the wait at Nothing, so the loop goes straight on into it, and
    // back to the caller when it is done. If A awaits B and B never waits, one call runs A, B and
    // A again. Only the root's failure is thrown here; a caller gets it from await_resume.
    void RunToNextWait() {
        while (wait == Wait::Nothing) {
            if (innermost.done()) {
                const Routine::promise_type& finished = innermost.promise();
                if (!finished.caller && finished.failure) std::rethrow_exception(finished.failure);
                if (!finished.caller) return;
                innermost = finished.caller;
            }
            innermost.resume();
        }
    }

    void Stop() {
        if (owner) --std::exchange(owner, nullptr)->runningRoutines_;
        // A coroutine must not be destroyed while it runs. One that stops itself only loses its
        // owner here, and Resume destroys it at its next wait.
        if (!resuming) root.reset();
    }

    void WaitForClock(double time) {
        wait = Wait::Clock;
        since = Time::Frame();
        until = time;
    }

    bool HasEnded() const { return !owner; }

    // Null once stopped; a component stops its routines before it goes.
    Component* owner;
    std::optional<Routine> root;
    Routine::Coroutine innermost;
    Wait wait = Wait::Nothing;
    // The frame, or the end-of-frame pass, in which the wait began.
    std::int64_t since = 0;
    double until = 0;
    // What a wait of the kind Routine waits for.
    std::weak_ptr<RunningRoutine> awaited;
    bool resuming = false;
};

namespace {

using detail::RunningRoutine;

std::vector<std::shared_ptr<RunningRoutine>>& Running() {
    static auto* const running = new std::vector<std::shared_ptr<RunningRoutine>>;
    return *running;
}

bool AwaitedHasEnded(const RunningRoutine& routine) {
    const auto awaited = routine.awaited.lock();
    return !awaited || awaited->HasEnded();
}

// By index, because a routine may start others. A routine that waits for another may come before
// it, so those are looked at again until none is left whose routine has ended.
template <class Predicate>
void ResumeWhere(Predicate isDue) {
    auto& running = Running();
    for (std::size_t i = 0; i < running.size(); ++i) {
        RunningRoutine& routine = *running[i];
        if (routine.owner && isDue(routine)) routine.Resume();
    }
    // With A waiting for B and B for C, listed in that order, the end of C frees B in the first
    // round and A in the second.
    for (bool resumed = true; resumed;) {
        resumed = false;
        for (std::size_t i = 0; i < running.size(); ++i) {
            RunningRoutine& routine = *running[i];
            if (!routine.owner || routine.wait != RunningRoutine::Wait::Routine) continue;
            if (!AwaitedHasEnded(routine)) continue;
            routine.Resume();
            resumed = true;
        }
    }
    std::erase_if(running, [](const auto& routine) { return !routine->owner; });
}

}  // namespace

void Routine::await_suspend(Coroutine caller) {
    coroutine_.promise().caller = caller;
    coroutine_.promise().running = caller.promise().running;
    caller.promise().running->innermost = coroutine_;
}

void Routine::await_resume() const {
    if (coroutine_.promise().failure) std::rethrow_exception(coroutine_.promise().failure);
}

void NextFrame::await_suspend(Routine::Coroutine waiting) const {
    // Already due by the clock, so the frame check alone holds it back, even if game time stands
    // still.
    waiting.promise().running->WaitForClock(Time::Now());
}

void Seconds::await_suspend(Routine::Coroutine waiting) const {
    // A negative or NaN count waits like NextFrame.
    waiting.promise().running->WaitForClock(Time::Now() + (seconds > 0 ? seconds : 0));
}

void EndOfFrame::await_suspend(Routine::Coroutine waiting) const {
    waiting.promise().running->wait = RunningRoutine::Wait::EndOfFrame;
    waiting.promise().running->since = endOfFramePass;
}

RoutineEnd::RoutineEnd(const RoutineHandle& r) : routine(r.running_) {}

bool RoutineEnd::await_ready() const {
    const auto awaited = routine.lock();
    return !awaited || awaited->HasEnded();
}

void RoutineEnd::await_suspend(Routine::Coroutine waiting) const {
    RunningRoutine& running = *waiting.promise().running;
    running.wait = RunningRoutine::Wait::Routine;
    running.awaited = routine;
}

bool RoutineHandle::IsRunning() const {
    const auto routine = running_.lock();
    return routine && routine->owner;
}

void RoutineHandle::Stop() const {
    if (const auto routine = running_.lock()) routine->Stop();
}

RoutineHandle Routines::Start(Component& owner, Routine routine) {
    const auto started = std::make_shared<RunningRoutine>(owner, std::move(routine));
    // Listed before the first step, so that StopAll, called from inside that step, finds it.
    Running().push_back(started);
    started->Resume();
    return RoutineHandle(started);
}

void Routines::StopAll(const Component& owner) {
    for (std::size_t i = 0; i < Running().size(); ++i) {
        if (Running()[i]->owner == &owner) Running()[i]->Stop();
    }
}

void Routines::ResumeDue() {
    ResumeWhere([](const RunningRoutine& routine) {
        // The frame check keeps a routine that waits again during this pass from being resumed
        // twice in it.
        return routine.wait == RunningRoutine::Wait::Clock && routine.since < Time::Frame() &&
               Time::Now() + kClockTolerance >= routine.until;
    });
}

void Routines::ResumeAtEndOfFrame() {
    // When the number goes from 7 to 8, waits begun at 7 are due; one begun during this pass
    // carries 8 and is left for the next frame.
    ++endOfFramePass;
    ResumeWhere([](const RunningRoutine& routine) {
        return routine.wait == RunningRoutine::Wait::EndOfFrame && routine.since < endOfFramePass;
    });
}

}  // namespace tarvo::engine
