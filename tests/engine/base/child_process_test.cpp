#include "engine/base/child_process.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "engine/base/files.h"
#include "tests/support/environment.h"
#include "tests/support/fixture.h"

namespace tarvo {
namespace {

using namespace std::chrono_literals;

TEST(ChildProcessTest, AChildEndsWithItsStatusAndWhatItPrintedOrIsKilledAtItsDeadline) {
    const ScopedVariable kept("TARVO_KEPT", "kept"), changed("TARVO_CHANGED", "old");
    const struct {
        const char* script;
        ChildOptions options;
        int status;
        std::string output;
    } cases[] = {
        {"printf 'a\\nb'; echo lost >&2; exit 3", {}, 3, "a\nb"},
        {"echo kept >&2", {.keepErrors = true}, 0, "kept\n"},
        {"read line; echo \"[$line]\"", {}, 0, "[]\n"},
        {"kill -TERM $$", {}, 128 + SIGTERM, ""},
        // It has this process's environment, with the entries that it is given in place.
        {"echo \"$TARVO_KEPT $TARVO_ADDED $TARVO_CHANGED\"",
         {.environment = {"TARVO_ADDED=added", "TARVO_CHANGED=changed"}},
         0,
         "kept added changed\n"},
        // Past its bound: what it printed is read and dropped, so it never blocks on the pipe.
        {"head -c 300000 /dev/zero | tr '\\0' x", {.outputLimit = 10}, 0, "xxxxxxxxxx"},
        // Printing on and on, or gone quiet with its output closed, it is killed at the deadline.
        {"exec yes", {.outputLimit = 4}, -1, ""},
        {"exec >&-; exec sleep 60", {}, -1, ""},
        {"exec sleep 60", {}, -1, ""},
    };
    for (const auto& [script, options, status, output] : cases) {
        SCOPED_TRACE(script);
        const ChildResult result = RunChild("/bin/sh", {"-c", script}, 2s, options);
        EXPECT_EQ(result.status, status);
        EXPECT_EQ(result.output, output);
    }
    EXPECT_EQ(RunChild("/nonexistent/program", {}, 2s).status, -1);
    // What it leaves running may hold the pipe open; it has ended all the same, and even a wait
    // without a deadline, as a file chooser's, is over.
    const ChildResult ended = RunChild("/bin/sh", {"-c", "sleep infinity & echo ended"}, {});
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.output, "ended\n");
}

TEST(ChildProcessTest, ItsOutputMayGoToAFileAndItGoesWithItsOwner) {
    const TempFolder folder;
    const std::string log = folder.Path("log");
    int pid = 0;
    {
        ChildProcess child("/bin/sh", {"-c", "echo out; echo error >&2; exec sleep 60"},
                           {.outputFile = log, .keepErrors = true});
        pid = child.Pid();
        // The child opens the file itself, maybe after its start has returned.
        while (!(FileExists(log) && ReadTextFile(log) == "out\nerror\n") && !child.HasEnded()) {
        }
        EXPECT_FALSE(child.HasEnded());
    }
    EXPECT_EQ(kill(pid, 0), -1) << "it still runs";
    EXPECT_EQ(ReadTextFile(log), "out\nerror\n");

    ChildProcess child("/bin/sh", {"-c", "exit 5"});
    EXPECT_TRUE(child.WaitUntil(ChildProcess::Clock::time_point::max()));
    EXPECT_EQ(child.Status(), 5);
}

// What /proc says of a process: 'Z' for one that has ended and waits for its parent to reap it, 0
// for one that is gone.
char StateOf(int pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(file, stat) || stat.rfind(')') + 2 >= stat.size()) return 0;
    return stat[stat.rfind(')') + 2];
}

bool Runs(int pid) { return StateOf(pid) != 0 && StateOf(pid) != 'Z'; }

// A reaped child's number may be given to another process, which may lead a group of its own: the
// group kill of an owner that goes later would end that group instead.
TEST(ChildProcessTest, AnEndedChildKeepsItsNumberUntilItsOwnerLetsItGo) {
    ChildProcess child("/bin/sh", {"-c", "exit 3"});
    ASSERT_TRUE(child.WaitFor(20s));
    EXPECT_EQ(child.Status(), 3);
    const int pid = child.Pid();
    EXPECT_EQ(StateOf(pid), 'Z');
    child.Kill();
    EXPECT_EQ(StateOf(pid), 0);
    EXPECT_EQ(child.Pid(), -1);
    EXPECT_EQ(child.Status(), 3);
}

TEST(ChildProcessTest, WhatAChildStartedGoesWithItsOwnerOrAtTheDeadline) {
    for (const bool waitsOut : {false, true}) {
        SCOPED_TRACE(waitsOut ? "past the deadline" : "ended");
        int left = 0;
        {
            ChildProcess child("/bin/sh", {"-c", waitsOut ? "sleep infinity & echo $!; wait"
                                                          : "sleep infinity & echo $!"});
            // One ends at once, so its bound is only for a slow machine; the other never does.
            EXPECT_EQ(child.WaitFor(waitsOut ? 200ms : 20s), !waitsOut);
            while (child.Output().find('\n') == std::string::npos && !child.HasEnded()) {
            }
            left = std::stoi(child.Output());
            EXPECT_TRUE(Runs(left));
        }
        // SIGKILL has been sent; the kernel ends it in its own time.
        while (Runs(left)) {
        }
    }
}

TEST(ChildProcessTest, FindsAProgramOnThePathOrSaysThereIsNone) {
    const TempFolder folder;
    const std::string tool = folder.Write("tool", "#!/bin/sh\n");
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    folder.Write("plain", "");
    const ScopedVariable path("PATH", "::/nonexistent:" + folder.Path());
    EXPECT_EQ(FindOnPath("tool"), tool);
    EXPECT_EQ(FindOnPath("plain"), std::nullopt);
    EXPECT_EQ(FindOnPath("missing"), std::nullopt);
}

}  // namespace
}  // namespace tarvo
