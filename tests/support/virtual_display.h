// An X server for a test or a benchmark of its own, and the programs on the path.
#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

// The empty text when no folder of the path holds it.
std::string OnPath(std::string_view program);

// Whether there is something to read, or the writer has gone, before the deadline.
bool PollOnce(int fd, std::chrono::steady_clock::time_point deadline);

// An X server of its own, on a display number that it picks itself, so that tests that run side by
// side never share one. It goes, and every window on it with it, when this object goes or the test
// process dies.
class VirtualDisplay {
public:
    // An Error if it does not start. The screen is "WIDTHxHEIGHTxDEPTH".
    explicit VirtualDisplay(const std::string& xvfb, const std::string& screen = "1280x1024x24");
    VirtualDisplay(const VirtualDisplay&) = delete;
    ~VirtualDisplay() { Stop(); }

    const std::string& Name() const { return name_; }
    // What the screen shows at a point, as a client of the server reads it.
    std::array<int, 3> ColorAt(int x, int y) const;

private:
    // Asked to end, it removes its lock and socket files; one that does not is killed.
    void Stop() const;

    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace tarvo
