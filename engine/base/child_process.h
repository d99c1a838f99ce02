// Short-lived programs run by this one: a file chooser, a tool, the player under test. A child has
// an empty standard input; what it prints is read as it comes, up to a bound, so that it never
// blocks on a full pipe. It leads a process group of its own, and the group is killed with the
// object that runs it, or when the child outlives the deadline that RunChild is given.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::engine {

// The first folder of PATH that holds an executable of that name.
std::optional<std::string> FindOnPath(std::string_view program);

struct ChildOptions {
    // Where both of its streams go, instead of being read: for one that prints more than is kept.
    std::string outputFile;
    // What it prints past this many bytes is read and dropped.
    std::size_t outputLimit = 1 << 20;
    // Its error stream joins what is read; else it is dropped.
    bool keepErrors = false;
    // "NAME=value" entries that it has beside this process's environment, or in place of the
    // variables of those names.
    std::vector<std::string> environment;
};

class ChildProcess {
public:
    using Clock = std::chrono::steady_clock;

    // An Error if it cannot start.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const ChildOptions& options = {});
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Kills it if it still runs.
    ~ChildProcess();

    // -1 once Kill has reaped it.
    int Pid() const { return pid_; }

    // Reads what it prints until it has ended or the deadline has passed; gives whether it ended.
    bool WaitUntil(Clock::time_point deadline);
    bool WaitFor(Clock::duration bound) { return WaitUntil(Clock::now() + bound); }
    // Reads what has come and looks, without waiting.
    bool HasEnded() { return WaitUntil(Clock::now()); }
    // Ends it and what it started, if they still run, and waits for it.
    void Kill();

    // Once it has ended: the code it exited with, or 128 and the number of the signal that ended
    // it.
    int Status() const { return status_; }
    const std::string& Output() const { return output_; }
    std::string TakeOutput() { return std::move(output_); }

private:
    // Reads what the pipe holds, which it must; closes it at its end.
    void ReadSome();
    // Gives whether it has ended, without reaping it.
    bool Look(bool wait);
    void CloseOutput();

    int pid_ = -1;
    // The pipe that it prints into, until it closes its end.
    int outputFd_ = -1;
    // Readable once the child has ended; none on a kernel without process descriptors.
    int pidFd_ = -1;
    std::size_t outputLimit_;
    std::string output_;
    bool ended_ = false;
    int status_ = -1;
};

struct ChildResult {
    // -1 for one that could not start or did not end in time, and was killed.
    int status = -1;
    std::string output;
};

// Runs a program to its end, or for at most `bound`.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     std::optional<std::chrono::steady_clock::duration> bound,
                     const ChildOptions& options = {});

}  // namespace tarvo::engine
