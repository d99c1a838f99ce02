// Frame routines: work that spans frames, written as the steps that it takes.
//
//   Routine Blink(Ref<SceneObject> lamp) {
//       lamp->SetActive(true);
//       co_await Seconds{0.5};
//       lamp->SetActive(false);
//   }
//   StartRoutine(Blink(lamp));
//
// A routine does nothing until a component starts it or another routine awaits it. Take parameters
// by value, and do not write one as a lambda with captures: both would be gone after the first
// step. An exception ends the routine and is logged, or reaches the routine that awaits it.
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

#include "engine/base/callback.h"

namespace tarvo::engine {

class Component;

namespace detail {
struct RunningRoutine;
}

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Coroutine = std::coroutine_handle<promise_type>;

    struct promise_type {
        Routine get_return_object() { return Routine(Coroutine::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }

        detail::RunningRoutine* running = nullptr;
        Coroutine caller;
        std::exception_ptr failure;
    };

    Routine(Routine&& other) noexcept : coroutine_(std::exchange(other.coroutine_, nullptr)) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (coroutine_) coroutine_.destroy();
    }

    bool await_ready() const { return false; }
    void await_suspend(Coroutine caller);
    void await_resume() const;

private:
    friend struct detail::RunningRoutine;

    explicit Routine(Coroutine coroutine) : coroutine_(coroutine) {}

    Coroutine coroutine_;
};

// What a routine can wait for. All but EndOfFrame resume in a later frame, after the updates.
struct Suspension {
    bool await_ready() const { return false; }
    void await_resume() const {}
};

struct NextFrame : Suspension {
    void await_suspend(Routine::Coroutine waiting) const;
};

// After drawing. A routine that waits for this again resumes in the next frame.
struct EndOfFrame : Suspension {
    void await_suspend(Routine::Coroutine waiting) const;
};

// Of the scaled game clock.
struct Seconds : Suspension {
    explicit Seconds(double count) : seconds(count) {}
    void await_suspend(Routine::Coroutine waiting) const;
    double seconds;
};

// Asks `Condition` once a frame, from the next frame on: `co_await Until([&] { return done; })`.
template <class Condition>
Routine Until(Condition isMet) {
    do {
        co_await NextFrame{};
    } while (!isMet());
}

class RoutineHandle;

// Until a routine that was started on its own ends, however it ends. It resumes in the same pass
// of the frame as that routine's last step, so that nothing has happened in between.
struct RoutineEnd : Suspension {
    explicit RoutineEnd(const RoutineHandle& r);
    bool await_ready() const;
    void await_suspend(Routine::Coroutine waiting) const;
    std::weak_ptr<detail::RunningRoutine> routine;
};

class RoutineHandle {
public:
    RoutineHandle() = default;

    bool IsRunning() const;
    // A routine may stop itself: it then runs on to its next wait and ends there.
    void Stop() const;

private:
    friend class Routines;
    friend struct RoutineEnd;

    explicit RoutineHandle(std::weak_ptr<detail::RunningRoutine> r) : running_(std::move(r)) {}

    std::weak_ptr<detail::RunningRoutine> running_;
};

// The scheduler, for Component and the frame loop.
class Routines {
public:
    static RoutineHandle Start(Component& owner, Routine routine);
    static void StopAll(const Component& owner);
    static void ResumeDue();
    static void ResumeAtEndOfFrame();
};

}  // namespace tarvo::engine
