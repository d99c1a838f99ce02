// The real player against a game server on loopback that floods it.

#include <fmt/core.h>

#include <iostream>
#include <thread>

#include "tests/support/labels.h"
#include "tests/support/tcp_peer.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

constexpr int kFrameLength = 256 * 1024;
// A sanitizer keeps freed memory aside for a while, so there a stream raises the peak whatever the
// link does.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPeakIsTheLinks = false;
#else
constexpr bool kPeakIsTheLinks = true;
#endif

// Takes `count` numbered frames, three a frame as the link delivers them, and quits with 0 once all
// came in order.
std::string CountingLauncher(int port, int count) {
    return fmt::format(R"(
        local net, expected = ZubNet.instance, 0
        net.onNetEvent = function(event)
            if event ~= NetEventType.CONNECT then print("event " .. event) Engine.App.Quit(4) end
        end
        net.onReceivePacketEvent = function(p)
            local number = p:ReadInt()
            if number ~= expected or p.Size ~= {0} then
                print("frame " .. number .. " of " .. p.Size .. " for " .. expected)
                Engine.App.Quit(3)
            end
            expected = expected + 1
            if expected == {1} then print("took " .. expected .. " in order") Engine.App.Quit(0) end
        end
        net:Connect("127.0.0.1", {2}, false))",
                       kFrameLength, count, port);
}

struct FloodResult {
    ProgramResult run;
    long peakKiB = 0;
};

// Paced as a phone is, so that the scripts take far fewer frames than the server sends.
FloodResult Flood(int count) {
    TcpPeer server;
    const TestApp app(CountingLauncher(server.Port(), count));
    app.Pack();
    std::jthread streaming([&] {
        try {
            server.Accept();
            server.Greet(7);
            std::string payload(kFrameLength - 4, 'x');
            for (int i = 0; i < count; ++i) {
                Bytes number(4);
                WriteBigEndian(number, i);
                std::ranges::copy(number, payload.begin());
                server.Send(1, payload);
            }
            server.AwaitEnd();
        } catch (const std::exception&) {
            // The player has gone.
        }
    });
    FloodResult result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    result.run = WatchProgram("tarvo",
                              {app.folder.Path("app"), "--headless", "--data",
                               app.folder.Path("data"), "--frames", "100000"},
                              [&](int pid) {
                                  result.peakKiB = std::max(result.peakKiB, PeakMemoryKiB(pid));
                                  return std::chrono::steady_clock::now() > deadline;
                              });
    // Ends the server's wait too if the player never came.
    TcpPeer().Connect(server.Port());
    return result;
}

const TestLabel kHostileServerThreadedStartsThreads("HostileServerThreaded", kStartsThreads);

TEST(HostileServerThreaded, AFloodOfLargeFramesKeepsThePlayersMemoryBoundedAndLosesNothing) {
    constexpr int kFew = 30;
    // Where the peak is not compared, a shorter flood still checks the order and the threads, in a
    // third of the time that a sanitizer would take for the whole.
    constexpr int kMany = kPeakIsTheLinks ? 900 : 300;
    const FloodResult quiet = Flood(kFew);
    ASSERT_EQ(quiet.run.status, 0) << quiet.run.output;
    const FloodResult flood = Flood(kMany);
    ASSERT_EQ(flood.run.status, 0) << flood.run.output;
    EXPECT_THAT(flood.run.output, HasSubstr(fmt::format("took {} in order", kMany)));
    std::cout << fmt::format("peak {} KiB after {} frames, {} KiB after {}\n", quiet.peakKiB, kFew,
                             flood.peakKiB, kMany);
    // The queue's limit and a frame's buffers are a few MiB; without the bound, or with the
    // scripts' dropped packets left to Lua's own pace, the flood adds over a hundred.
    if (kPeakIsTheLinks) {
        EXPECT_LT(flood.peakKiB - quiet.peakKiB, 32 * 1024);
    }
}

}  // namespace
}  // namespace tarvo
