// The real player against servers on loopback that flood it, or lead it off https.

#include <fmt/core.h>
#include <httplib.h>

#include <cstdlib>
#include <iostream>
#include <thread>

#include "engine/base/child_process.h"
#include "engine/base/files.h"
#include "tests/support/environment.h"
#include "tests/support/labels.h"
#include "tests/support/tcp_peer.h"
#include "tests/support/test_app.h"
#include "tests/support/web_server.h"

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

// A certificate of its own, which the player trusts through the test build's TARVO_CA_FILE.
struct LoopbackCertificate {
    explicit LoopbackCertificate(const TempFolder& folder)
        : cert(folder.Path("cert.pem")), key(folder.Path("key.pem")) {
        ChildProcess made(
            "/usr/bin/openssl",
            {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days",
             "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
        made.WaitFor(std::chrono::seconds(60));
    }
    std::string cert, key;
};

// Once a transfer is on https, a redirect to http is refused, for a request and a download alike.
TEST(HostileServerThreaded, ARedirectFromHttpsToPlainHttpIsNotFollowed) {
    if (!FileExists("/usr/bin/openssl")) GTEST_SKIP() << "openssl is not installed";
    const TempFolder keys;
    const LoopbackCertificate certificate(keys);
    ASSERT_TRUE(FileExists(certificate.cert));
    WebServer plain;
    plain.Serve("/file", {.body = "came in the clear"});
    httplib::SSLServer secure(certificate.cert.c_str(), certificate.key.c_str());
    secure.Get("/safe", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("came safely", "text/plain");
    });
    secure.Get("/file", [&](const httplib::Request&, httplib::Response& response) {
        response.set_redirect(plain.Url("/file"));
    });
    const int port = secure.bind_to_any_port("127.0.0.1");
    std::jthread serving([&] { secure.listen_after_bind(); });
    while (!secure.is_running()) std::this_thread::yield();

    const TestApp app(fmt::format(R"(
        local host, pending = "https://127.0.0.1:{}", 3
        local function done(what) print(what); pending = pending - 1
            if pending == 0 then Engine.App.Quit(0) end end
        HTTPLoader.LoadString({{host}}, "/safe", nil, done, function() done("no safe answer") end)
        HTTPLoader.LoadString({{host}}, "/file", nil, done, function() done("request refused") end)
        local loader = Engine.SceneObject("download"):AddComponent(HTTPBreakPointLoader)
        loader.url, loader.to = host .. "/file", Engine.App.dataFolder .. "/file"
        loader.suc, loader.err = function() done("downloaded") end, function() done("download refused") end
        loader:Init()
        loader:BeginLoad())",
                                  port));
    std::optional<ScopedVariable> authority(std::in_place, "TARVO_CA_FILE", certificate.cert);
    const ProgramResult run = app.Run(100'000);
    authority.reset();
    secure.stop();
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, AllOf(HasSubstr("came safely"), HasSubstr("request refused"),
                                  HasSubstr("download refused"), Not(HasSubstr("in the clear"))));
    EXPECT_THAT(plain.Requests(), testing::IsEmpty());
}

}  // namespace
}  // namespace tarvo
