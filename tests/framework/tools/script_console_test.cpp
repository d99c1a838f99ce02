#include <unistd.h>

#include <future>

#include "build_settings.h"
#include "framework/tools/orvex_break_point.h"
#include "tests/support/fixture.h"
#include "tests/support/labels.h"
#include "tests/support/tcp_peer.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

const TestLabel kScriptConsoleThreadedStartsThreads("ScriptConsoleThreaded", kStartsThreads);

class ScriptConsoleThreaded : public EngineTest {
protected:
    ScriptConsoleThreaded() {
        OrvexBreakPoint::isInBuild = true;
        Lua("assert(OrvexBreakPoint.Read() == nil)");
        OrvexBreakPoint::Instance().StartDebug(0);
        Attach(tool);
        AwaitLine("Shake Finish");
    }

    static void Attach(TcpPeer& peer) {
        peer.Connect(OrvexBreakPoint::Instance().Port());
        peer.Greet(42);
    }

    void AwaitLine(const std::string& text) {
        ASSERT_TRUE(RunUntil([&] { return Matches(Contains(HasSubstr(text)))(TakeMessages()); }));
    }

    // Runs frames while the tool waits for a line.
    std::string NextLine(TcpPeer& peer) {
        auto packet = std::async(std::launch::async, [&] { return peer.Receive(); });
        EXPECT_TRUE(RunUntil(
            [&] { return packet.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        const std::shared_ptr<Packet> line = packet.get();
        EXPECT_EQ(line->type, 301);
        return line->ReadString();
    }

    TcpPeer tool;
};

TEST_F(ScriptConsoleThreaded, RunsTextAndSendsBackOutputAndFailures) {
    tool.SendString(99, "not lua");
    tool.SendString(99, "error('boom')");
    tool.SendString(99, "print(6 * 7)");
    EXPECT_THAT(NextLine(tool), HasSubstr("near 'not'"));
    EXPECT_THAT(NextLine(tool), HasSubstr("boom"));
    EXPECT_EQ(NextLine(tool), "42");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("boom")));
}

TEST_F(ScriptConsoleThreaded, ALongLineIsCutBetweenCharacters) {
    Log::Message("not from a script");
    Lua("line = 'x' .. ('背'):rep(2000) print(line)");
    const std::string first = NextLine(tool);
    EXPECT_EQ(first.size(), 4084u);
    EXPECT_EQ(first + NextLine(tool), Eval("line"));
}

TEST_F(ScriptConsoleThreaded, ScriptsExchangeFramesOfTheirOwn) {
    tool.SendString(5, "pulled");
    Lua("OrvexBreakPoint.Write(8, OrvexBreakPoint.Read():ReadString())");
    EXPECT_EQ(tool.Receive()->ReadString(), "pulled");

    Lua("OrvexBreakPoint.instance.msgIn = function(p) print(p.Type) end");
    tool.Send(6, "");
    EXPECT_EQ(NextLine(tool), "6");
    tool.Reset();
    Lua("assert(OrvexBreakPoint.Read() == nil)");
}

TEST_F(ScriptConsoleThreaded, ASecondToolWaitsForTheFirstToLeave) {
    TcpPeer second;
    Attach(second);
    second.SendString(99, "print('second')");
    AwaitLine(" Connected!");
    tool.SendString(99, "print('first')");
    EXPECT_EQ(NextLine(tool), "first");
    tool.Reset();
    EXPECT_EQ(NextLine(second), "second");
}

TEST_F(ScriptConsoleThreaded, AToolThatNeverGreetsGivesWayAfterTheTimeOut) {
    ConnectionProxy::greetingTimeout = std::chrono::milliseconds(100);
    tool.Reset();
    TcpPeer silent, next;
    silent.Connect(OrvexBreakPoint::Instance().Port());
    AwaitLine("Debugger Connected");
    Attach(next);
    next.SendString(99, "print('next')");
    EXPECT_EQ(NextLine(next), "next");
    EXPECT_TRUE(silent.AwaitEnd());
}

using ScriptConsoleSetting = EngineTest;

TEST_F(ScriptConsoleSetting, TheConsoleOpensOnlyWhereTheBuildHasIt) {
    OrvexBreakPoint::isInBuild = false;
    Lua("OrvexBreakPoint.instance:StartDebug()");
    EXPECT_THAT(TakeMessages(),
                ElementsAre("[OrvexBreakPoint] the script console is not in this build"));
    EXPECT_EQ(OrvexBreakPoint::Instance().Port(), 0);
    EXPECT_FALSE(HasListeningSocket(getpid()));

    OrvexBreakPoint::isInBuild = true;
    OrvexBreakPoint::Instance().StartDebug(0);
    EXPECT_NE(OrvexBreakPoint::Instance().Port(), 0);
    EXPECT_TRUE(HasListeningSocket(getpid()));
}

// The player of this build, as it ships by default, seen from outside while it runs.
TEST(ScriptConsole, APlayerWithoutItSaysSoOnceAndListensNowhere) {
    if (settings::kScriptConsole) GTEST_SKIP() << "this build has the console";
    const TestApp app(R"(
        OrvexBreakPoint.instance:StartDebug()
        print("asked for the console"))");
    app.Pack();
    bool hasListened = false;
    const ProgramResult run = WatchProgram(
        "tarvo",
        {app.folder.Path("app"), "--headless", "--data", app.folder.Path("data"), "--frames", "30"},
        [&](int pid) {
            hasListened = hasListened || HasListeningSocket(pid);
            return false;
        });
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(hasListened);
    EXPECT_THAT(run.output, HasSubstr("asked for the console"));
    const std::string line = "the script console is not in this build";
    EXPECT_EQ(run.output.find(line), run.output.rfind(line));
    EXPECT_THAT(run.output, testing::Not(HasSubstr("OrvexBreakPoint START")));
}

}  // namespace
}  // namespace tarvo
