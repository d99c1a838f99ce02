#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/content/bundle.h"
#include "engine/input/input.h"
#include "engine/render/display.h"
#include "engine/render/material.h"
#include "engine/scene/app.h"
#include "engine/script/vm_memory.h"
#include "framework/app/lua_helper.h"
#include "tests/support/allocations.h"
#include "tests/support/gestures.h"
#include "tests/support/labels.h"
#include "tests/support/sample_game.h"

namespace tarvo {
namespace {

std::ptrdiff_t EntriesOf(const char* folder) {
    return std::distance(std::filesystem::directory_iterator(folder), {});
}

const TestLabel kSampleSoakTestStartsThreads("SampleSoakTest", kStartsThreads);

class SampleSoakTest : public EngineTest {
protected:
    void RestartToMenu() {
        LuaHelper::ReStart();
        RunFrames(3);
        SampleGame::AwaitWindow("Menu");
        // The music has faded in by then, and temporary textures are freed.
        RunSeconds(2.5);
        TakeMessages();
        TakeWarnings();
    }

    static std::map<std::string, std::ptrdiff_t> Census() {
        return {{"objects", std::ssize(Scene::Objects())}, {"materials", Material::LiveCount()},
                {"textures", Texture::LiveCount()},        {"bundles", Bundle::OpenCount()},
                {"threads", EntriesOf("/proc/self/task")}, {"files", EntriesOf("/proc/self/fd")}};
    }

    // What the project holds, and no driver or library: what our code has of operator new, what
    // the script VM has of the system, and what it handed to the drawing device. The sanitizers
    // count operator new on their own, so there the first is left out.
    static std::int64_t BytesHeld() {
        return BytesHeldThroughNew().value_or(0) + engine::VmMemory::BytesHeld() +
               Display::BytesHeld();
    }

    void Fumble(int frames) {
        const auto below = [&](int count) { return static_cast<int>(random() % count); };
        const auto anywhere = [&] {
            return Vector2{below(Screen::Width()), below(Screen::Height())};
        };
        for (const std::int64_t end = Time::Frame() + frames; Time::Frame() < end;) {
            switch (below(12)) {
                case 0: HitKey(Key::Escape); break;
                case 1: TypeText("<b>≙é😀"); break;
                case 2:
                    Press(anywhere(), 1);
                    Drag(anywhere(), anywhere());
                    Release(anywhere(), 1);
                    break;
                case 3:
                case 4: Drag(anywhere(), anywhere()); break;
                default: Click(anywhere());
            }
        }
    }

    std::mt19937 random{2026};
};

TEST_F(SampleSoakTest, RandomInputAndRestartsLeaveNothingBehind) {
    Time::SetFixedStep(1.0 / 16);
    const SampleGame game(60, 120);
    // What is made once and kept, such as font pages and worker threads, is made here.
    for (const char* page :
         {"Map", "Bag", "Chat", "Controls", "Graphics", "Text", "Animation", "Services"}) {
        SampleGame::OpenPage(page);
        HitKey(Key::Escape);
        RunFrames(2);
    }
    RestartToMenu();
    const auto before = Census();
    const std::int64_t bytesBefore = BytesHeld();

    for (int round = 0; round < 12; ++round) {
        Fumble(100 + static_cast<int>(random() % 200));
        LuaHelper::ReStart();
        // The next may come in the middle of the start-up.
        Fumble(1 + static_cast<int>(random() % 12));
        if (round % 2) LuaHelper::ReStart();
    }
    RunFrames(3);
    RestartToMenu();

    // The servers' threads hear of a closed link in their own time.
    EXPECT_TRUE(RunUntil([&] { return Census() == before; }));
    EXPECT_EQ(Census(), before);
    // Twelve rounds grow it by some 40 kB.
    EXPECT_LT(BytesHeld(), bytesBefore + (1 << 20));
}

// The signal numbers that a thread blocks, from its status in /proc.
std::uint64_t BlockedSignalsOf(const std::filesystem::path& task) {
    std::ifstream status(task / "status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigBlk:")) return std::stoull(line.substr(7), nullptr, 16);
    }
    return 0;
}

std::string NameOf(const std::filesystem::path& task) {
    std::ifstream comm(task / "comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

TEST_F(SampleSoakTest, OnlyTheMainThreadTakesTheSignalsThatStopAScript) {
    Time::SetFixedStep(1.0 / 16);
    const SampleGame game(60, 120);
    // The pages start the loader's workers, the link, web requests and a download.
    for (const char* page : {"Map", "Bag", "Chat", "Services"}) {
        SampleGame::OpenPage(page);
        HitKey(Key::Escape);
        RunFrames(2);
    }
    const std::uint64_t both = (1ull << (SIGINT - 1)) | (1ull << (SIGTERM - 1));
    const std::string self = std::to_string(getpid());
    int others = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        if (task.path().filename() == self) continue;
        ++others;
        EXPECT_EQ(BlockedSignalsOf(task.path()) & both, both) << NameOf(task.path());
    }
    EXPECT_GT(others, 3);
}

}  // namespace
}  // namespace tarvo
