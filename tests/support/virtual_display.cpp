/*
 * Starts an Xvfb process, learns its display number through a pipe, and reads single pixels back
 * as an ordinary X client. The constructor returns only once the server has reported its number,
 * so the name can be used at once. Stop both ends the process and reaps it, and serves the
 * destructor as well as a failed start.
 */
#include "tests/support/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "engine/base/child_process.h"
#include "engine/base/error.h"

// Last: its macros are plain words.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tarvo {

using engine::Error;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::string OnPath(std::string_view program) { return engine::FindOnPath(program).value_or(""); }

bool PollOnce(int fd, Clock::time_point deadline) {
    for (;;) {
        // Worked out again after each interrupting signal, so that signals don't stretch the wait.
        // Rounding up keeps a rest of 0.4 ms from becoming a poll of 0 that gives up early; a
        // negative rest is raised to 0 because poll takes it as no limit.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd wanted{fd, POLLIN, 0};
        const int ready =
            poll(&wanted, 1, static_cast<int>(std::max(left.count(), std::int64_t{0})));
        if (ready >= 0 || errno != EINTR) return ready > 0;
    }
}

VirtualDisplay::VirtualDisplay(const std::string& xvfb, const std::string& screen) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) throw Error("no pipe for Xvfb");
    // An X server starts afresh each time its last client goes, and a client that comes meanwhile
    // is refused: between two short-lived clients, such as a test's tools, a player's start could
    // find no display.
    const std::string fd = std::to_string(ready[1]);
    const std::vector<std::string> arguments{xvfb,  "-displayfd", fd,  "-noreset", "-nolisten",
                                             "tcp", "-screen",    "0", screen};
    // Built before the fork, as allocating in the child could deadlock on a lock that another
    // thread held.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    // Only calls that are safe between fork and exec.
    pid_ = fork();
    if (pid_ == 0) {
        // The kernel sends this when the thread that forked ends, so that thread has to outlive
        // the display. A parent that died before this call sends nothing, which the next check
        // catches.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        // Only the write end loses its close-on-exec flag, so Xvfb inherits it under the number in
        // its arguments.
        fcntl(ready[1], F_SETFD, 0);
        const int null = open("/dev/null", O_RDWR);
        for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(null, stream);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // With this copy open, the death of Xvfb would not end the pipe, and the loop would wait out
    // its 30 seconds.
    close(ready[1]);
    // It writes the number it took, and a line end, once it takes connections.
    std::string number;
    const Clock::time_point deadline = Clock::now() + 30s;
    for (char c = 0; pid_ > 0 && c != '\n' && PollOnce(ready[0], deadline);) {
        if (read(ready[0], &c, 1) != 1) break;
        if (c != '\n') number += c;
    }
    close(ready[0]);
    if (number.empty()) {
        // The destructor does not run for an object whose constructor throws.
        Stop();
        throw Error("Xvfb did not start");
    }
    name_ = ":" + number;
}

void VirtualDisplay::Stop() const {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    const Clock::time_point deadline = Clock::now() + 10s;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        // Past the deadline each round kills again, until waitpid has reaped the process.
        if (Clock::now() > deadline) kill(pid_, SIGKILL);
        usleep(10000);
    }
}

std::array<int, 3> VirtualDisplay::ColorAt(int x, int y) const {
    Display* const display = XOpenDisplay(name_.c_str());
    if (!display) throw Error("cannot reach the display " + name_);
    XImage* const image =
        XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) {
        XCloseDisplay(display);
        throw Error("cannot read the screen of " + name_);
    }
    const unsigned long pixel = XGetPixel(image, 0, 0);
    const auto channel = [&](unsigned long mask) {
        if (mask == 0) return 0;
        // Shifts the channel down to bit 0: with the mask 0xff00, the pixel 0x336699 gives 0x66 =
        // 102.
        return static_cast<int>((pixel & mask) >> __builtin_ctzl(mask));
    };
    const std::array<int, 3> color{channel(image->red_mask), channel(image->green_mask),
                                   channel(image->blue_mask)};
    XDestroyImage(image);
    XCloseDisplay(display);
    return color;
}

}  // namespace tarvo
