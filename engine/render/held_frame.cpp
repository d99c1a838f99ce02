#include "engine/render/held_frame.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "engine/base/log.h"
#include "engine/base/threads.h"
#include "engine/scene/frame.h"
#include "engine/script/interrupt.h"

namespace tarvo::engine {
namespace {

using Clock = std::chrono::steady_clock;

struct Held {
    Action<> show;
    bool isHeld = false;
    Clock::time_point lastHeld;
    // A one-shot timer that signals the main thread when the held frame is late; none where the
    // system gives none, and then a frame waits for the next one to start drawing.
    timer_t timer{};
    bool hasTimer = false;
};

Held& held() {
    static auto* const state = new Held;
    return *state;
}

// Set by the timer's signal, cleared on the main thread when the frame is shown.
std::atomic<bool> isLate{false};

void OnLate(int) {
    isLate.store(true);
    ScriptInterrupt::RequestAside();
}

bool MakeTimer(Held& state) {
    const std::optional<timer_t> timer = MakeThreadTimer(SIGRTMIN + 2, &OnLate);
    if (timer) state.timer = *timer;
    return timer.has_value();
}

void Arm(Held& state, std::chrono::nanoseconds after) {
    if (!state.hasTimer) return;
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(after.count() / 1'000'000'000);
    when.it_value.tv_nsec = static_cast<long>(after.count() % 1'000'000'000);
    timer_settime(state.timer, 0, &when, nullptr);
}

void Disarm(Held& state) {
    if (!state.hasTimer) return;
    const itimerspec never{};
    timer_settime(state.timer, 0, &never, nullptr);
}

// How long a frame may wait, given the time that the frame before it took.
std::chrono::nanoseconds Budget(std::chrono::nanoseconds lastFrame) {
    using namespace std::chrono_literals;
    return std::clamp<std::chrono::nanoseconds>(lastFrame, 16ms, 50ms);
}

}  // namespace

void HeldFrame::Hold(Action<> show) {
    Held& state = held();
    Show();
    [[maybe_unused]] static const bool isReady = [&] {
        state.hasTimer = MakeTimer(state);
        if (!state.hasTimer) {
            Log::Warning(
                "There is no timer for frames that wait: a frame is shown when the next "
                "one starts drawing.");
        }
        ScriptInterrupt::aside = &HeldFrame::ShowIfLate;
        Frame::betweenSteps = &HeldFrame::ShowIfLate;
        return true;
    }();
    const Clock::time_point now = Clock::now();
    const auto lastFrame =
        state.lastHeld == Clock::time_point{} ? std::chrono::nanoseconds(0) : now - state.lastHeld;
    state.show = std::move(show);
    state.isHeld = true;
    state.lastHeld = now;
    Arm(state, Budget(lastFrame));
}

void HeldFrame::Show() {
    Held& state = held();
    if (!state.isHeld) return;
    Disarm(state);
    isLate.store(false);
    state.isHeld = false;
    const Action<> show = std::move(state.show);
    show();
}

void HeldFrame::ShowIfLate() {
    if (isLate.load(std::memory_order_relaxed)) Show();
}

}  // namespace tarvo::engine
