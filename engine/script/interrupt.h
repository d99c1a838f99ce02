// Stops a script that never yields. Asked from a signal handler, it makes the script that runs
// raise an error at its next instruction, at its own place, so that the error and its traceback
// reach the log and the caller goes on. A script that runs no more is not disturbed.
//
// It also lends the main thread, for a moment, to work that cannot wait for a long script to end:
// the script calls `aside` between two of its instructions, and goes on.
#pragma once

struct lua_State;

namespace tarvo::engine {

class ScriptInterrupt {
public:
    // Safe in a signal handler. `signal` names the cause in the error.
    static void Request(int signal) noexcept;
    // The same from a thread of the app's own, with the cause in words that outlive the request.
    static void Request(const char* cause) noexcept;
    // Whether a signal has asked for a stop in this process.
    static bool WasSignalled() noexcept;
    // Safe in a signal handler. Has the script that runs, if one does, call `aside` at its next
    // instruction or on its return from the native call that it is in. Without one running, or
    // while the script has a hook of its own, it does nothing: the one who asks looks again between
    // its own steps.
    static void RequestAside() noexcept;
    // Set once, before any request. It must not raise a script error.
    static inline void (*aside)() = nullptr;

    // While one lives, `L` is the coroutine that runs: the one that a request stops. They nest.
    // Main thread only, as the scripts are.
    class Running {
    public:
        explicit Running(lua_State* L) noexcept;
        Running(const Running&) = delete;
        ~Running();

    private:
        lua_State* outer_;
    };

    // Lets `coroutine.resume` and the functions of `coroutine.wrap` note the coroutine that they
    // resume, so that a request stops a loop inside one as well.
    static void FollowCoroutines(lua_State* L);
};

}  // namespace tarvo::engine
