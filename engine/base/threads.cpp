/*
 * Holds termination signals off through the thread's signal mask, and makes timers that signal a
 * single thread.
 */
#include "engine/base/threads.h"

#include <unistd.h>

namespace tarvo::engine {

TerminationSignalsBlocked::TerminationSignalsBlocked() {
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &blocked, &before_);
}

TerminationSignalsBlocked::~TerminationSignalsBlocked() {
    // Puts the whole earlier mask back, so a signal that was blocked before stays blocked.
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

std::optional<timer_t> MakeThreadTimer(int signal, void (*onTime)(int)) {
    struct sigaction action {};
    action.sa_handler = onTime;
    action.sa_flags = SA_RESTART;
    sigfillset(&action.sa_mask);
    // The handler belongs to the process: a later call with the same signal replaces it for
    // earlier timers too.
    if (sigaction(signal, &action, nullptr) != 0) return std::nullopt;
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = signal;
    event._sigev_un._tid = gettid();
    timer_t timer{};
    if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) return std::nullopt;
    // Not running yet: the caller arms it with timer_settime.
    return timer;
}

}  // namespace tarvo::engine
