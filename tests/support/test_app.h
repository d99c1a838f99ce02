// An app that a test writes, packs with the real tarvo-pack and runs in the real player.
#pragma once

#include <optional>

#include "engine/base/color.h"
#include "tests/support/fixture.h"

namespace tarvo {

struct ProgramResult {
    // 128 and more for one that a signal ended.
    int status;
    // Both of its output streams.
    std::string output;
    // Its peak resident memory (VmHWM) in bytes, as last read from /proc while it ran.
    std::int64_t peakMemory = 0;
    // The user and system time of all its threads, up to its end or to when it was killed: what
    // it cost whatever else the machine was doing.
    double cpuSeconds = 0;
};

// That of this process.
std::int64_t PeakMemory();

// The thread sanitizer's shadow of what a program touches raises its peak whatever the program
// does, so a peak tells how much content took only without it.
#if defined(__SANITIZE_THREAD__)
inline constexpr bool kPeakMemoryTells = false;
#else
inline constexpr bool kPeakMemoryTells = true;
#endif

// `killWhen` is asked over and over while the program runs.
ProgramResult RunProgram(std::string_view name, const std::vector<std::string>& arguments,
                         const Callback<bool()>& killWhen = nullptr);
// The same, with the id of the running process, for a look at it from outside.
ProgramResult WatchProgram(std::string_view name, const std::vector<std::string>& arguments,
                           const Callback<bool(int pid)>& killWhen);

// What /proc says of a running process: its peak resident memory (VmHWM) in KiB, and whether it
// holds a TCP socket that listens. 0 and false once it has gone.
long PeakMemoryKiB(int pid);
bool HasListeningSocket(int pid);
// The user and system time that a process and all its threads have taken so far, or nothing once
// it is gone.
std::optional<double> CpuSecondsOf(int pid);

// How often the app started in a player's output, restarts included: each start asks for the
// full screen first.
int StartUps(std::string_view output);

// A PNG file of one colour.
std::string SolidPng(int width, int height, Color32 color);

class TestApp {
public:
    // Starts with an app.json of version 1.0.0 and this launcher.
    explicit TestApp(std::string_view launcher = "");

    // A file of the source folder.
    void Write(std::string_view relative, std::string_view content) const;

    // From "source" to "app", with the update files in "update".
    ProgramResult TryPack() const;
    // The same; a refusal fails the test.
    void Pack() const;

    // Headless on a fixed clock, with "data" as the data folder. Packs first if that is still to
    // do.
    ProgramResult Run(int frames, std::vector<std::string> moreArguments = {},
                      const Callback<bool()>& killWhen = nullptr) const;

    // Packs, and makes the app's content that of this process: its bundles, configuration and atlas
    // table, for Loader to load from. Call it before anything has asked for a content path.
    void Install() const;

    TempFolder folder;
};

// An edition for tests of updates: app version 1.0.1, content version 1.0.EDITION, a script
// "edition" that returns EDITION, and `stories` text bundles "story1"... of some 20 kB, each
// beginning "story EDITION ". The launcher is STORIES = `stories`, then `launcher`.
void WriteStoryEdition(const TestApp& app, int edition, int stories, std::string_view launcher);

// For a player's output.
MATCHER(HasNoErrorLine, "has no line of the level error or exception") {
    return arg.find("[error]") == std::string::npos && arg.find("[exception]") == std::string::npos;
}

}  // namespace tarvo
