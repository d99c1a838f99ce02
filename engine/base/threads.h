// The threads that we start. The main thread alone answers SIGINT and SIGTERM: it stops the
// script that it runs, and a handler that ran on another thread would reach into state that
// thread does not own. So every thread of ours is born with both signals blocked.
#pragma once

#include <signal.h>
#include <time.h>

#include <optional>
#include <thread>
#include <utility>

namespace tarvo::engine {

// Blocks the two signals in the calling thread for its lifetime, and gives back the mask it had.
class TerminationSignalsBlocked {
public:
    TerminationSignalsBlocked();
    TerminationSignalsBlocked(const TerminationSignalsBlocked&) = delete;
    ~TerminationSignalsBlocked();

private:
    sigset_t before_;
};

// A timer whose signal goes to the calling thread alone, on the monotonic clock, and runs
// `onTime` there with every other signal held off. Nothing if the system gives none.
std::optional<timer_t> MakeThreadTimer(int signal, void (*onTime)(int));

// A thread inherits its signal mask from the thread that starts it, so it never runs unmasked.
template <class... Arguments>
std::jthread StartThread(Arguments&&... arguments) {
    const TerminationSignalsBlocked blocked;
    return std::jthread(std::forward<Arguments>(arguments)...);
}

}  // namespace tarvo::engine
