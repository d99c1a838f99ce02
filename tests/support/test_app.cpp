/*
 * Writes small apps into a temporary folder, packs them and runs them as child processes, and
 * watches those through /proc. Write fills the source folder, Pack turns it into the app and
 * update folders, and Run starts the player on the result. RunProgram and WatchProgram carry both
 * programs and return status, output, peak memory and processor time. Install instead opens the
 * packed app in the test's own process.
 */
#include "tests/support/test_app.h"

#include <fmt/core.h>
#include <sched.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/base/child_process.h"
#include "engine/base/files.h"
#include "engine/content/picture.h"
#include "engine/scene/app.h"
#include "framework/assets/app_config.h"
#include "framework/assets/atlas_relative.h"

namespace tarvo {
namespace {

// 0 once the process has ended.
std::int64_t PeakMemoryOf(const std::string& statusFile) {
    std::ifstream status(statusFile);
    for (std::string line; std::getline(status, line);) {
        // The kernel gives the value in KiB: "VmHWM: 2048 kB" becomes 2,097,152 bytes.
        if (line.starts_with("VmHWM:")) return std::stoll(line.substr(6)) * 1024;
    }
    return 0;
}

}  // namespace

namespace fs = std::filesystem;

ProgramResult RunProgram(std::string_view name, const std::vector<std::string>& arguments,
                         const Callback<bool()>& killWhen) {
    // An empty killWhen is passed on as empty. Wrapped in the lambda it would count as set, and
    // fail when called.
    if (!killWhen) return WatchProgram(name, arguments, nullptr);
    return WatchProgram(name, arguments, [&](int) { return killWhen(); });
}

ProgramResult WatchProgram(std::string_view name, const std::vector<std::string>& arguments,
                           const Callback<bool(int pid)>& killWhen) {
    const TempFolder scratch;
    const std::string log = scratch.Path("output");
    const std::string program = ProgramPath(name);
    ChildProcess child(program, arguments, {.outputFile = log, .keepErrors = true});
    std::int64_t peak = 0;
    const std::string statusFile = fmt::format("/proc/{}/status", child.Pid());
    // Without killWhen the loop ends only with the child. With one, it is asked in every round,
    // and the yield below keeps the rounds close together so that the kill comes promptly.
    while (!child.HasEnded() && !(killWhen && killWhen(child.Pid()))) {
        // The maximum is kept because a child that has just ended reads as 0, which must not wipe
        // out the peak seen before.
        peak = std::max(peak, PeakMemoryOf(statusFile));
        // The peak is a high-water mark: reading it less often loses nothing.
        if (killWhen)
            sched_yield();
        else
            usleep(1000);
    }
    // An ended child stays in /proc, with all that it took, until Kill reaps it.
    const double cpuSeconds = CpuSecondsOf(child.Pid()).value_or(0);
    child.Kill();
    return {child.Status(), ReadTextFile(log), peak, cpuSeconds};
}

std::int64_t PeakMemory() { return PeakMemoryOf("/proc/self/status"); }

std::optional<double> CpuSecondsOf(int pid) {
    // The kernel gives the file a size of 0, so it is read as a stream.
    std::ifstream file(fmt::format("/proc/{}/stat", pid));
    std::string stat;
    // The last parenthesis is the one to look for, since the name may hold some itself: in "12 (a)
    // b) S 1" the fields start at S.
    if (!std::getline(file, stat) || stat.rfind(')') == std::string::npos) return std::nullopt;
    // The name in parentheses may hold blanks; the fields after it are plain numbers.
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::string field;
    // utime and stime are the 12th and 13th fields after the name.
    for (int i = 0; i < 11; ++i) fields >> field;
    double user = 0, system = 0;
    if (!(fields >> user >> system)) return std::nullopt;
    // The kernel counts in clock ticks: at 100 a second, 250 ticks are 2.5 seconds.
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

int StartUps(std::string_view output) {
    int count = 0;
    for (auto at = output.find("FullScreenRequest"); at != output.npos;
         at = output.find("FullScreenRequest", at + 1)) {
        ++count;
    }
    return count;
}

// In KiB, where PeakMemoryOf gives bytes. 0 if the process is gone or has ended.
long PeakMemoryKiB(int pid) {
    std::ifstream status(fmt::format("/proc/{}/status", pid));
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    }
    return 0;
}

// A socket that listens is one of the process's descriptors whose inode a TCP table lists in the
// state 0A.
bool HasListeningSocket(int pid) {
    std::set<std::string> inodes;
    std::error_code gone;
    // For a process that is gone, the error code makes this an empty range instead of an
    // exception. Likewise a descriptor that closes before its link is read gives an empty target,
    // which the test below passes over.
    for (const auto& entry : fs::directory_iterator(fmt::format("/proc/{}/fd", pid), gone)) {
        std::error_code closed;
        const std::string target = fs::read_symlink(entry.path(), closed).string();
        // "socket:[12345]" has 14 characters; from the 8th on, 14 - 9 = 5 of them are the inode.
        if (target.starts_with("socket:[")) inodes.insert(target.substr(8, target.size() - 9));
    }
    // These tables list the sockets of the whole network namespace, not just the process's own,
    // hence the match by inode.
    for (const char* table : {"tcp", "tcp6"}) {
        std::ifstream lines(fmt::format("/proc/{}/net/{}", pid, table));
        std::string line;
        // The first line holds the column titles.
        std::getline(lines, line);
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
                timeout >> inode;
            if (state == "0A" && inodes.contains(inode)) return true;
        }
    }
    return false;
}

std::string SolidPng(int width, int height, Color32 color) {
    return std::string(AsText(EncodePng(Picture(width, height, color))));
}

TestApp::TestApp(std::string_view launcher) {
    Write("app.json", R"({"name": "Test", "version": "1.0.0"})");
    Write("scripts/launcher.lua", launcher);
}

void TestApp::Write(std::string_view relative, std::string_view content) const {
    folder.Write(JoinPath("source", relative), content);
}

void WriteStoryEdition(const TestApp& app, int edition, int stories, std::string_view launcher) {
    // Doubled braces are fmt's way to write single ones. Edition 3 gets the contentVersion 1.0.3,
    // while version stays the same.
    app.Write("app.json", fmt::format(R"({{"name": "Test", "version": "1.0.1",
                                           "contentVersion": "1.0.{}"}})",
                                      edition));
    // STORIES is set ahead of the launcher's own text, so that the launcher can use it.
    app.Write("scripts/launcher.lua", fmt::format("STORIES = {}\n{}", stories, launcher));
    app.Write("scripts/edition.lua", fmt::format("return '{}'", edition));
    for (int i = 1; i <= stories; ++i) {
        // Story 1 of edition 2 starts with "story 2 1 0", then "1 1", "1 2" and so on up to 20,000
        // bytes. The edition appears just at the start, so two editions of a story differ in
        // little.
        std::string text = fmt::format("story {} ", edition);
        for (int line = 0; text.size() < 20'000; ++line) text += fmt::format("{} {}\n", i, line);
        app.Write(fmt::format("bundles/story{}.txt", i), text);
    }
}

ProgramResult TestApp::TryPack() const {
    return RunProgram("tarvo-pack", {folder.Path("source"), folder.Path("app"), "--update",
                                     folder.Path("update")});
}

void TestApp::Pack() const {
    const ProgramResult packed = TryPack();
    // A failed pack marks the test as failed but does not stop it; TryPack is for tests that look
    // at the result themselves.
    EXPECT_EQ(packed.status, 0) << packed.output;
}

ProgramResult TestApp::Run(int frames, std::vector<std::string> moreArguments,
                           const Callback<bool()>& killWhen) const {
    // Packs only when there is no app folder yet. A test that writes to the source after that must
    // call Pack itself, or the old app runs.
    if (!FolderExists(folder.Path("app"))) Pack();
    // The test's own arguments come after these. A step of 0.015625 is 1/64 second, so 64 frames
    // make one second of game time.
    moreArguments.insert(moreArguments.begin(),
                         {folder.Path("app"), "--headless", "--data", folder.Path("data"),
                          "--fixed-step", "0.015625", "--frames", std::to_string(frames)});
    return RunProgram("tarvo", moreArguments, killWhen);
}

void TestApp::Install() const {
    Pack();
    // Set between the pack, which fills the folder, and the two Init calls, so that they find the
    // app in place.
    App::shippedFolder = folder.Path("app/data");
    AtlasRelative::Init();
    AppConfig::Init();
}

}  // namespace tarvo
