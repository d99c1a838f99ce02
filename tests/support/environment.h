// An environment variable set for as long as a test needs it. The tests of the program can share a
// process, so each must leave the environment as it found it:
//
//   const ScopedVariable noDriver("SDL_VIDEO_EGL_DRIVER", "/nonexistent");
//
#pragma once

#include <optional>
#include <string>

namespace tarvo {

class ScopedVariable {
public:
    // None unsets it. TZ also tells the C library's clock of the change.
    ScopedVariable(std::string name, const std::optional<std::string>& value);
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable();

private:
    static void Set(const std::string& name, const std::optional<std::string>& value);

    std::string name_;
    std::optional<std::string> kept_;
};

}  // namespace tarvo
