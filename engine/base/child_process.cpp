#include "engine/base/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/base/error.h"
#include "engine/base/scope_exit.h"

extern char** environ;

namespace tarvo::engine {
namespace {

using Clock = ChildProcess::Clock;

// Without end for the latest time there is; 0 for one that has passed.
int PollTimeout(Clock::time_point deadline) {
    if (deadline == Clock::time_point::max()) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, INT_MAX));
}

// A kernel without process descriptors is asked this often whether the child has ended.
constexpr int kReapPollMs = 10;

// The child leads a group of its own, so that what it starts goes with it; it takes the signals
// as a fresh program does, whatever this thread blocks or ignores.
struct SpawnAttributes {
    SpawnAttributes() {
        posix_spawnattr_init(&attributes);
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        for (const int signal : {SIGINT, SIGTERM, SIGPIPE, SIGCHLD}) sigaddset(&defaults, signal);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(
            &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }

    posix_spawnattr_t attributes;
};

// This process's environment with the entries of `changes` in place of those of their names.
std::vector<char*> EnvironmentWith(const std::vector<std::string>& changes) {
    const auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
    std::vector<char*> entries;
    for (char** entry = environ; *entry; ++entry) {
        const bool isChanged = std::ranges::any_of(
            changes, [&](const std::string& change) { return nameOf(change) == nameOf(*entry); });
        if (!isChanged) entries.push_back(*entry);
    }
    for (const std::string& change : changes) entries.push_back(const_cast<char*>(change.c_str()));
    entries.push_back(nullptr);
    return entries;
}

}  // namespace

std::optional<std::string> FindOnPath(std::string_view program) {
    const char* const path = std::getenv("PATH");
    for (std::string_view rest = path ? path : ""; !rest.empty();) {
        const std::string_view folder = rest.substr(0, rest.find(':'));
        rest.remove_prefix(std::min(rest.size(), folder.size() + 1));
        if (folder.empty()) continue;
        std::string candidate = std::string(folder) + "/" + std::string(program);
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const ChildOptions& options)
    : outputLimit_(options.outputLimit) {
    // Asked first, because a system that cannot hand back the failure of the program's start
    // (an emulator, for one) would report it as an exit with status 127.
    if (access(program.c_str(), X_OK) != 0)
        throw Error("cannot start " + program + ": " + std::strerror(errno));
    int out[2] = {-1, -1};
    if (options.outputFile.empty() && pipe2(out, O_CLOEXEC) != 0)
        throw Error("cannot start " + program + ": no pipe");
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const ScopeExit destroyed([&] { posix_spawn_file_actions_destroy(&actions); });
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (options.outputFile.empty()) {
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    if (options.keepErrors) {
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    const SpawnAttributes spawn;
    std::vector<char*> environment;
    if (!options.environment.empty()) environment = EnvironmentWith(options.environment);
    const int failure =
        posix_spawn(&pid_, program.c_str(), &actions, &spawn.attributes, argv.data(),
                    environment.empty() ? environ : environment.data());
    if (out[1] >= 0) close(out[1]);
    outputFd_ = out[0];
    if (failure != 0) {
        CloseOutput();
        throw Error("cannot start " + program + ": " + std::strerror(failure));
    }
    pidFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

ChildProcess::~ChildProcess() { Kill(); }

// The child is watched beside its output: what it started may hold the pipe open after it ends.
bool ChildProcess::WaitUntil(Clock::time_point deadline) {
    while (!ended_ && !Look(false)) {
        pollfd wanted[2];
        nfds_t count = 0;
        if (outputFd_ >= 0) wanted[count++] = {outputFd_, POLLIN, 0};
        if (pidFd_ >= 0) wanted[count++] = {pidFd_, POLLIN, 0};
        int timeout = PollTimeout(deadline);
        if (pidFd_ < 0 && (timeout < 0 || timeout > kReapPollMs)) timeout = kReapPollMs;
        const int ready = poll(wanted, count, timeout);
        if (ready < 0 && errno != EINTR) return Look(true);
        if (ready > 0 && outputFd_ >= 0 && wanted[0].revents) ReadSome();
        // One that prints on and on is still given up at the deadline.
        if (Clock::now() >= deadline) return Look(false);
    }
    // What it printed before it ended is still in the pipe.
    for (pollfd left{outputFd_, POLLIN, 0}; outputFd_ >= 0 && poll(&left, 1, 0) > 0;) {
        ReadSome();
    }
    return true;
}

void ChildProcess::Kill() {
    if (pid_ > 0) {
        // Its group holds what it started, and outlives it as long as one of them runs. Until the
        // child is reaped, here, its number is its own: no other group can have taken it.
        kill(-pid_, SIGKILL);
        if (!ended_) Look(true);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }
    CloseOutput();
    if (pidFd_ >= 0) close(std::exchange(pidFd_, -1));
}

void ChildProcess::ReadSome() {
    char buffer[4096];
    const ssize_t count = read(outputFd_, buffer, sizeof buffer);
    if (count > 0) {
        const std::size_t room = outputLimit_ - std::min(outputLimit_, output_.size());
        output_.append(buffer, std::min(room, static_cast<std::size_t>(count)));
    } else if (count == 0 || errno != EINTR) {
        CloseOutput();
    }
}

// An ended child is left unreaped until Kill: the number of a process that has been reaped may be
// given to another, which may lead a group of its own, and the group kill would then end that one.
bool ChildProcess::Look(bool wait) {
    siginfo_t ended{};
    int failed = 0;
    do {
        failed = waitid(P_PID, pid_, &ended, WEXITED | WNOWAIT | (wait ? 0 : WNOHANG));
    } while (failed < 0 && errno == EINTR);
    if (failed == 0 && ended.si_pid == 0) return false;
    ended_ = true;
    if (failed == 0) {
        status_ = ended.si_code == CLD_EXITED ? ended.si_status : 128 + ended.si_status;
    }
    return true;
}

void ChildProcess::CloseOutput() {
    if (outputFd_ >= 0) close(std::exchange(outputFd_, -1));
}

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     std::optional<std::chrono::steady_clock::duration> bound,
                     const ChildOptions& options) {
    try {
        ChildProcess child(program, arguments, options);
        const bool ended =
            bound ? child.WaitFor(*bound) : child.WaitUntil(Clock::time_point::max());
        if (!ended) return {};
        return {child.Status(), child.TakeOutput()};
    } catch (const Error&) {
        return {};
    }
}

}  // namespace tarvo::engine
