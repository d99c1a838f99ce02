// The real player, running a script that never yields, told to stop by a signal from outside.

#include <fmt/core.h>

#include <chrono>
#include <csignal>

#include "engine/base/files.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Every launcher begins with these lines; a case's own line, which starts the loop, comes after.
constexpr std::string_view kPrelude =
    R"(LuaHelper.ListenGameQuit(function() print("quitting in order") end)
local function Mark(name)
    io.open(Engine.App.dataFolder .. "/" .. name, "w"):close()
end
local function Spin()
    Mark("spinning")
    while true do end
end
)";
constexpr int kMarkLine = 3;
constexpr int kLoopLine = 7;
constexpr int kCaseLine = 9;

// Runs the app in the player and sends the signals one by one, each once its marker file is in
// the data folder. Past a generous bound the player is killed, as one that hangs for good.
ProgramResult RunInterrupted(const TestApp& app,
                             const std::vector<std::pair<std::string, int>>& signals,
                             std::vector<std::string> moreArguments = {}) {
    app.Pack();
    std::vector<std::string> arguments{
        app.folder.Path("app"), "--headless", "--data",   app.folder.Path("data"),
        "--fixed-step",         "0.015625",   "--frames", "1000000"};
    arguments.insert(arguments.end(), moreArguments.begin(), moreArguments.end());
    std::size_t sent = 0;
    const Clock::time_point bound = Clock::now() + 120s;
    return WatchProgram("tarvo", arguments, [&](int pid) {
        if (sent < signals.size() && FileExists(app.folder.Path("data/" + signals[sent].first))) {
            kill(pid, signals[sent++].second);
        }
        return Clock::now() > bound;
    });
}

struct Hang {
    const char* where;
    // Starts the loop on its first line.
    std::string launcher;
    int signal;
    std::vector<std::string> arguments;
};

TEST(InterruptedPlayer, StopsAScriptThatNeverYieldsAtItsPlaceAndQuitsInOrderBySignal) {
    const std::string canvas = R"(
        local button = Engine.SceneObject.CreateUi("Button", Engine.SceneObject.Find("Canvas").transform)
        button.transform.sizeDelta = Vector2(4000, 4000)
        button:AddComponent(TImage)
        button:AddComponent(TButton).onClick:Add(OnClick))";
    const std::vector<Hang> hangs{
        {"at the top level", "Spin()", SIGINT, {}},
        {"in a click handler", "function OnClick() Spin() end" + canvas, SIGTERM, {"--input"}},
        {"in ListenUpdate", "LuaHelper.ListenUpdate(function() Spin() end)", SIGINT, {}},
        {"in a coroutine",
         "uCoroutine.create(function() Engine.Yield(Engine.EndOfFrame()) Spin() end)",
         SIGTERM,
         {}},
        {"in a function of coroutine.wrap", "coroutine.wrap(Spin)()", SIGINT, {}},
    };
    for (const Hang& hang : hangs) {
        SCOPED_TRACE(hang.where);
        const TestApp app(std::string(kPrelude) + hang.launcher);
        std::vector<std::string> arguments = hang.arguments;
        if (!arguments.empty()) {
            arguments.push_back(app.folder.Write("taps.jsonl", R"(
                {"frame": 3, "pointer": "down", "x": 375, "y": 750}
                {"frame": 4, "pointer": "up", "x": 375, "y": 750})"));
        }
        const ProgramResult run = RunInterrupted(app, {{"spinning", hang.signal}}, arguments);

        EXPECT_EQ(run.status, 128 + hang.signal) << run.output;
        const std::string name = hang.signal == SIGINT ? "SIGINT" : "SIGTERM";
        // The signal may come while the script still closes its marker, before the loop. An error
        // that leaves a function of coroutine.wrap has its caller's place in front.
        EXPECT_THAT(run.output, ::testing::ContainsRegex(fmt::format(
                                    "\\[error\\] (launcher:{}: )?launcher:({}|{}): interrupted by "
                                    "{}\nstack traceback:",
                                    kCaseLine, kMarkLine, kLoopLine, name)));
        EXPECT_THAT(run.output, HasSubstr(fmt::format("launcher:{}: in ", kCaseLine)));
        EXPECT_THAT(run.output, HasSubstr("quitting in order"));
    }
}

TEST(InterruptedPlayer, EndsAtOnceAtASecondSignalWhenTheScriptCaughtTheFirst) {
    const TestApp app(std::string(kPrelude) + R"(while true do
            pcall(Spin)
            Mark("caught")
        end)");
    const ProgramResult run = RunInterrupted(app, {{"spinning", SIGINT}, {"caught", SIGTERM}});

    EXPECT_EQ(run.status, 128 + SIGTERM) << run.output;
    EXPECT_THAT(run.output, ::testing::Not(HasSubstr("quitting in order")));
}

TEST(InterruptedPlayer, SaysInItsHelpWhatAnInterruptDoes) {
    const ProgramResult help = RunProgram("tarvo", {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.output, HasSubstr("SIGINT or SIGTERM"));
    EXPECT_THAT(help.output, HasSubstr("A second one ends it at once."));
}

}  // namespace
}  // namespace tarvo
