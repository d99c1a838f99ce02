/*
 * Drives ConnectionProxy, and above it ZubNet through Lua, against a TcpPeer that the test thread
 * plays by hand. The link reports through callbacks that push text into a queue, which the tests
 * read to see what came, in what order, and that nothing came twice. A link counts as connected
 * only after the peer's greeting, whose number also keys the cipher of what follows. The Lua tests
 * gather events and packets in the global string seen as frames are run, and hold delivery back
 * with noNet to build up a backlog.
 */
#include <functional>
#include <latch>
#include <thread>

#include "framework/net/zub_net.h"
#include "sample/server/link_server.h"
#include "tests/support/fixture.h"
#include "tests/support/labels.h"
#include "tests/support/tcp_peer.h"

namespace tarvo {
namespace {

using Status = ConnectionProxy::WorkingStatus;

const TestLabel kLinkThreadedStartsThreads("LinkThreaded", kStartsThreads);
const TestLabel kZubNetThreadedStartsThreads("ZubNetThreaded", kStartsThreads);

class LinkThreaded : public EngineTest {
protected:
    LinkThreaded() {
        link.onConnectEvent = [this] { events.Push("connected"); };
        link.onConnectErrorEvent = [this] { events.Push("failed"); };
        link.onCloseEvent = [this] { events.Push("closed"); };
        link.onReceiveEvent = [this](std::shared_ptr<Packet> packet) {
            // The size counts the four bytes of the type as well as the body, so "abc" under type
            // 5 gives "5 of 7".
            events.Push(std::to_string(packet->type) + " of " + std::to_string(packet->size));
        };
    }

    std::string NextEvent() {
        events.WaitForItem(std::chrono::seconds(30));
        // An empty queue becomes a word that no callback pushes, so a missing event fails the
        // caller's comparison.
        return events.Pop().value_or("nothing");
    }

    // Leaves the link accepted but not greeted. Connect has to return before any greeting, since
    // this same thread sends it afterwards.
    void Dial() {
        link.Connect("127.0.0.1", peer.Port());
        peer.Accept();
    }

    // A failed ASSERT_EQ returns from Open alone; the calling test goes on.
    void Open() {
        Dial();
        peer.Greet(1);
        ASSERT_EQ(NextEvent(), "connected");
    }

    // Closing after the failure must add no second callback, so the queue is popped without a wait
    // once Close has returned. Of the connect errors logged, exactly one may remain, and it must
    // name the reason.
    void ExpectOneFailure(const std::string& event, const std::string& reason) {
        EXPECT_EQ(NextEvent(), event) << reason;
        link.Close();
        EXPECT_EQ(events.Pop(), std::nullopt);
        std::vector<std::string> lines = TakeMessages();
        std::erase_if(lines, [](auto& line) { return !line.starts_with("[CONNECT ERROR]"); });
        EXPECT_THAT(lines, ElementsAre(HasSubstr(reason)));
    }

    TcpPeer peer;
    SynchronizedQueue<std::string> events;
    // Declared last and so destroyed first, while the queue that its callbacks push into still
    // exists.
    ConnectionProxy link;
};

TEST_F(LinkThreaded, PutsTheKnownBytesOnTheWireWhateverHappensToThePacketAfterwards) {
    Packet packet(7);
    packet.WriteInt(1);
    packet.WriteString("ab");
    // Sent before there is a connection, this must leave nothing on the wire: the 16 bytes read
    // below begin at the very start of the keystream.
    link.Send(packet);
    Dial();
    peer.SendRaw(FromHex("000000080000000000000001"));
    ASSERT_EQ(NextEvent(), "connected");
    link.Send(packet);
    EXPECT_THAT(FromHex("0000000c000000070000000100026162"),
                testing::ElementsAreArray(packet.Frame()));
    // Send must be done with the packet's buffer when it returns, or these bytes could reach the
    // peer.
    std::ranges::fill(*packet.GetBytes(), 0xFF);
    // This is PikeTest's keystream for 1 XORed with the frame above, for example 61388541 ^
    // 0000000c = 6138854d.
    EXPECT_EQ(peer.ReceiveRaw(16), FromHex("6138854d56b0f94b42c1f499a1ec82fc"));
}

TEST_F(LinkThreaded, DeliversFramesThatTrickleInAndFramesLargerThanItsBuffer) {
    Open();
    for (const std::uint8_t byte : peer.Encipher(FrameOf(5, AsBytes("abc")))) {
        peer.SendRaw({&byte, 1});
    }
    peer.Send(6, std::string(300'000, 'x'));
    peer.Send(7, "");
    EXPECT_EQ(NextEvent(), "5 of 7");
    EXPECT_EQ(NextEvent(), "6 of 300004");
    EXPECT_EQ(NextEvent(), "7 of 4");
}

TEST_F(LinkThreaded, EveryKindOfBadPeerEndsInOneLineAndOneCallback) {
    // 3 is too short for the four bytes of a type, 0x01000001 is one more than 16 MiB, and
    // ffffffff is -1 if taken as signed.
    for (const char* length : {"00000003", "01000001", "ffffffff"}) {
        Open();
        peer.SendRaw(peer.Encipher(FromHex(length)));
        ExpectOneFailure("closed", "bad frame length");
        EXPECT_TRUE(peer.AwaitEnd());
    }
    // A read that ends short says how much came of how much; one that ends with nothing, why.
    struct Cut {
        bool isGreeted;
        const char* sent;
        const char* line;
    };
    // Ungreeted, the link reads 12 bytes in one go; afterwards it reads a length of 4 and then
    // that many bytes. So 0000000800 is 5 of 12, while 000000080000 is a whole length of 8
    // followed by 2 of 8.
    for (const Cut& cut : {
             Cut{false, "", "[NET] stream.Read, catch:End of file"},
             Cut{false, "0000000800", "[NET]  stream.Read, Error nread(5) != size_int(12) "},
             Cut{true, "0000", "[NET]  stream.Read, Error nread(2) != size_int(4) "},
             Cut{true, "000000080000", "[NET] stream.Read, Error nread(2) != len(8) "},
             Cut{true, "00000008", "[NET] stream.Read, Error End of file "},
         }) {
        cut.isGreeted ? Open() : Dial();
        const Bytes sent = FromHex(cut.sent);
        peer.SendRaw(cut.isGreeted ? peer.Encipher(sent) : sent);
        peer.EndSending();
        ExpectOneFailure(cut.isGreeted ? "closed" : "failed",
                         std::string("[CONNECT ERROR]") + cut.line);
    }

    Open();
    peer.Reset();
    ExpectOneFailure("closed", "[NET] stream.Read, catch:");

    // Before its greeting the link has not connected, so its end is a failed connect.
    Dial();
    peer.SendRaw(FromHex("000000090000000000000001"));
    ExpectOneFailure("failed", "bad greeting");

    Open();
    Packet oversized(1);
    // More than the 4092 bytes a packet can hold, so the link must close rather than send it.
    oversized.size = 5000;
    link.Send(oversized);
    ExpectOneFailure("closed", "outside");

    link.Connect("127.0.0.1", 1);
    ExpectOneFailure("failed", "refused");
    link.Connect("not a host", 80);
    ExpectOneFailure("failed", "not found");
    // Cut to 16 bits, this would be the peer's own port and would connect.
    link.Connect("127.0.0.1", 65536 + peer.Port());
    ExpectOneFailure("failed", "not a port");
}

TEST_F(LinkThreaded, AGreetingThatNeverComesEndsTheLinkAsAFailedConnect) {
    ConnectionProxy::greetingTimeout = std::chrono::milliseconds(100);
    Open();
    TcpPeer silent;
    ConnectionProxy waiting;
    waiting.onConnectErrorEvent = [this] { events.Push("no greeting"); };
    waiting.onCloseEvent = [this] { events.Push("closed too"); };
    waiting.Connect("127.0.0.1", silent.Port());
    silent.Accept();
    EXPECT_EQ(NextEvent(), "no greeting");
    EXPECT_TRUE(silent.AwaitEnd());
    EXPECT_THAT(TakeMessages(), Contains("[CONNECT ERROR][NET] no greeting within 100 ms"));
    EXPECT_EQ(waiting.Status(), Status::Close);

    // The greeted link has outlived the same time-out.
    peer.Send(5, "abc");
    // Also shows that the other link pushed no "closed too" after its failure, as that would come
    // out of the queue first.
    EXPECT_EQ(NextEvent(), "5 of 7");
    link.Close();
    EXPECT_EQ(NextEvent(), "closed");
}

TEST_F(LinkThreaded, OnlyOneOfTwoClosesReportsEvenWhileWritesAreStalled) {
    Packet packet(1);
    packet.WriteBytes(Bytes(4088));
    for (int round = 0; round < 10; ++round) {
        Open();
        // Each frame is 4096 bytes and the peer reads none, so the 3000 of the first round, about
        // 12 MB, can fill the socket buffers and stall the writer.
        for (int i = 0; i < (round == 0 ? 3000 : 3); ++i) link.Send(packet);
        std::latch ready(2);
        const auto close = [&] {
            ready.arrive_and_wait();
            link.Close();
        };
        { const std::jthread first(close), second(close); }
        // Both threads are joined by now, so the event must already be queued and Pop need not
        // wait.
        EXPECT_EQ(events.Pop(), "closed");
        EXPECT_EQ(events.Pop(), std::nullopt);
    }
}

class ZubNetThreaded : public EngineTest {
protected:
    ZubNetThreaded() {
        // ReadString gives "" for a packet without a body, so an empty packet of type 6 shows as
        // "6 ".
        Lua(R"(
            net, seen = ZubNet.instance, ""
            local names = {[NetEventType.CONNECT] = "connect", [NetEventType.CLOSE] = "close",
                           [NetEventType.CONNECT_ERROR] = "error"}
            net.onNetEvent = function(event) seen = seen .. names[event] .. " " end
            net.onReceivePacketEvent = function(p) seen = seen .. p.Type .. p:ReadString() .. " " end
            port = )" +
            std::to_string(peer.Port()));
    }

    // What the script has seen, once it has seen anything.
    std::string Next() {
        EXPECT_TRUE(RunUntil([&] { return Eval("seen") != ""; }));
        const std::string seen = Eval("seen");
        // Cleared so that the next call returns only what arrives after this one.
        Lua("seen = ''");
        return seen;
    }

    TcpPeer peer;
};

TEST_F(ZubNetThreaded, TriesTheHostsInOrderAndTalksToTheSampleServer) {
    const sample::LinkServer server;
    Lua("net:Connect({'127.0.0.1', '127.0.0.1'}, 1, false)");
    // Both hosts refuse, yet the script hears of a single error.
    EXPECT_EQ(Next(), "error ");
    Lua("net:Connect({'not a host', '127.0.0.1'}, " + std::to_string(server.Port()) + ", false)");
    EXPECT_EQ(Next(), "connect ");
    Lua("local p = Packet(9); p:WriteString('hello'); net:Send(p)");
    EXPECT_EQ(Next(), "9hello ");
}

TEST_F(ZubNetThreaded, NothingOfALinkArrivesOnceTheScriptClosedOrReplacedIt) {
    TcpPeer second;
    // Everything that the first peer sends is queued, and then its end.
    Lua("ZubNet.noNet = true; net:Connect('127.0.0.1', port, false)");
    peer.Accept();
    peer.Greet(3);
    for (int type = 1; type <= 5; ++type) peer.SendString(type, "old");
    peer.EndSending();
    // Waiting for the link's end before closing it makes sure that there is a queue to discard;
    // the script must then see only the second link's events.
    ASSERT_TRUE(peer.AwaitEnd());
    Lua("net:Close(); net:Connect('127.0.0.1', " + std::to_string(second.Port()) + ", false)");
    second.Accept();
    second.Greet(4);
    Lua("ZubNet.noNet = false");
    EXPECT_EQ(Next(), "connect ");
    second.SendString(7, "new");
    EXPECT_EQ(Next(), "7new ");

    Lua("ZubNet.noNet = true");
    second.SendString(8, "late");
    second.EndSending();
    ASSERT_TRUE(second.AwaitEnd());
    Lua("net:Close(); ZubNet.noNet = false");
    // Silence cannot be waited for, so a fixed number of frames is run with delivery switched on
    // again.
    RunFrames(3);
    EXPECT_EQ(Eval("seen"), "");
}

// Each of these peers greets wrongly or not at all, and the link never connects.
TEST_F(ZubNetThreaded, ALinkThatNeverConnectsReportsOneConnectErrorAndNothingElse) {
    ConnectionProxy::greetingTimeout = std::chrono::milliseconds(100);
    struct Case {
        const char* name;
        bool isEncode;
        std::function<void()> serve;
    };
    for (const Case& failing : {
             Case{"silent", false, [] {}},
             Case{"bad greeting", false,
                  [&] { peer.SendRaw(FromHex("000000090000000000000001")); }},
             Case{"bad shake", true,
                  [&] {
                      // With encoding on, a greeting is not enough: the link connects on a shake,
                      // such as the type 0 packet with body "1234" further down. An empty packet
                      // of type 5 in its place is a failure.
                      peer.Greet(3);
                      peer.Send(5, "");
                  }},
         }) {
        Lua("net:Connect('127.0.0.1', port, " + std::string(failing.isEncode ? "true" : "false") +
            ")");
        peer.Accept();
        failing.serve();
        EXPECT_EQ(Next(), "error ") << failing.name;
        EXPECT_TRUE(peer.AwaitEnd()) << failing.name;
        RunFrames(3);
        EXPECT_EQ(Eval("seen"), "") << failing.name;
        TakeErrors();
    }
}

TEST_F(ZubNetThreaded, DeliversABacklogEventsFirstAndThreePacketsAFrame) {
    Lua("ZubNet.noNet = true; net:Connect('127.0.0.1', port, false)");
    peer.Accept();
    peer.Greet(3);
    for (int type = 1; type <= 5; ++type) peer.Send(type, "");
    peer.EndSending();
    ASSERT_TRUE(peer.AwaitEnd());
    RunFrames(2);
    EXPECT_EQ(Eval("seen"), "");
    Lua("ZubNet.noNet = false");
    // The close overtakes packets sent before it, but they still arrive: five at three a frame
    // make 1 2 3, then 4 5.
    EXPECT_EQ(Next(), "connect close 1 2 3 ");
    EXPECT_EQ(Next(), "4 5 ");
}

TEST_F(ZubNetThreaded, EachEncodedLinkWaitsForItsOwnShakeAndARestartEndsIt) {
    // The second round connects while the first round's link is still up, and has to ask for a
    // shake again.
    for (int round = 0; round < 2; ++round) {
        // A host whose shake is wrong has failed, and the next is tried.
        Lua("net:Connect({'127.0.0.1', '127.0.0.1'}, port, true)");
        peer.Accept();
        peer.Greet(3);
        peer.Send(5, "");
        EXPECT_TRUE(peer.AwaitEnd());
        EXPECT_THAT(TakeErrors(), ElementsAre("Encrypt Shake Error"));
        peer.Accept();
        peer.Greet(3);
        peer.Send(0, "1234");
        EXPECT_EQ(Next(), "connect ");
        peer.Send(6, "");
        EXPECT_EQ(Next(), "6 ");
    }
    // The restart must end the connection without a close event reaching the script.
    SingtonMng::Destroy();
    RunFrames(2);
    EXPECT_TRUE(peer.AwaitEnd());
    EXPECT_EQ(Eval("seen"), "");
}

}  // namespace
}  // namespace tarvo
