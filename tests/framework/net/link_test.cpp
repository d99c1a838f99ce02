#include <latch>
#include <thread>

#include "framework/net/zub_net.h"
#include "sample/server/link_server.h"
#include "tests/support/fixture.h"
#include "tests/support/tcp_peer.h"

namespace tarvo {
namespace {

using Status = ConnectionProxy::WorkingStatus;

class LinkThreaded : public EngineTest {
protected:
    LinkThreaded() {
        link.onConnectEvent = [this] { events.Push("connected"); };
        link.onConnectErrorEvent = [this] { events.Push("failed"); };
        link.onCloseEvent = [this] { events.Push("closed"); };
        link.onReceiveEvent = [this](std::shared_ptr<Packet> packet) {
            events.Push(std::to_string(packet->type) + " of " + std::to_string(packet->size));
        };
    }

    std::string NextEvent() {
        events.WaitForItem(std::chrono::seconds(30));
        return events.Pop().value_or("nothing");
    }

    void Dial() {
        link.Connect("127.0.0.1", peer.Port());
        peer.Accept();
    }

    void Open() {
        Dial();
        peer.Greet(1);
        ASSERT_EQ(NextEvent(), "connected");
    }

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
    ConnectionProxy link;
};

TEST_F(LinkThreaded, PutsTheKnownBytesOnTheWireWhateverHappensToThePacketAfterwards) {
    Packet packet(7);
    packet.WriteInt(1);
    packet.WriteString("ab");
    link.Send(packet);
    Dial();
    peer.SendRaw(FromHex("000000080000000000000001"));
    ASSERT_EQ(NextEvent(), "connected");
    link.Send(packet);
    EXPECT_THAT(FromHex("0000000c000000070000000100026162"),
                testing::ElementsAreArray(packet.Frame()));
    std::ranges::fill(*packet.GetBytes(), 0xFF);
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
    for (const char* length : {"00000003", "01000001", "ffffffff"}) {
        Open();
        peer.SendRaw(peer.Encipher(FromHex(length)));
        ExpectOneFailure("closed", "bad frame length");
        EXPECT_TRUE(peer.AwaitEnd());
    }
    Open();
    peer.SendRaw(peer.Encipher(FromHex("000000080000")));
    peer.EndSending();
    ExpectOneFailure("closed", "[NET] stream.Read, Error ");

    Open();
    peer.Reset();
    ExpectOneFailure("closed", "[NET] stream.Read, catch:");

    Dial();
    peer.SendRaw(FromHex("000000090000000000000001"));
    ExpectOneFailure("closed", "bad greeting");

    Open();
    Packet oversized(1);
    oversized.size = 5000;
    link.Send(oversized);
    ExpectOneFailure("closed", "outside");

    link.Connect("127.0.0.1", 1);
    ExpectOneFailure("failed", "refused");
    link.Connect("not a host", 80);
    ExpectOneFailure("failed", "not found");
    link.Connect("127.0.0.1", 65536 + peer.Port());
    ExpectOneFailure("failed", "not a port");
}

TEST_F(LinkThreaded, OnlyOneOfTwoClosesReportsEvenWhileWritesAreStalled) {
    Packet packet(1);
    packet.WriteBytes(Bytes(4088));
    for (int round = 0; round < 10; ++round) {
        Open();
        for (int i = 0; i < (round == 0 ? 3000 : 3); ++i) link.Send(packet);
        std::latch ready(2);
        const auto close = [&] {
            ready.arrive_and_wait();
            link.Close();
        };
        { const std::jthread first(close), second(close); }
        EXPECT_EQ(events.Pop(), "closed");
        EXPECT_EQ(events.Pop(), std::nullopt);
    }
}

class ZubNetThreaded : public EngineTest {
protected:
    ZubNetThreaded() {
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
        Lua("seen = ''");
        return seen;
    }

    TcpPeer peer;
};

TEST_F(ZubNetThreaded, TriesTheHostsInOrderAndTalksToTheSampleServer) {
    const sample::LinkServer server;
    Lua("net:Connect({'127.0.0.1', '127.0.0.1'}, 1, false)");
    EXPECT_EQ(Next(), "error ");
    Lua("net:Connect({'not a host', '127.0.0.1'}, " + std::to_string(server.Port()) + ", false)");
    EXPECT_EQ(Next(), "connect ");
    Lua("local p = Packet(9); p:WriteString('hello'); net:Send(p)");
    EXPECT_EQ(Next(), "9hello ");
    Lua("net:Close()");
    EXPECT_EQ(Next(), "close ");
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
    EXPECT_EQ(Next(), "connect close 1 2 3 ");
    EXPECT_EQ(Next(), "4 5 ");
}

TEST_F(ZubNetThreaded, EachEncodedLinkWaitsForItsOwnShakeAndARestartEndsIt) {
    for (int round = 0; round < 2; ++round) {
        Lua("net:Connect('127.0.0.1', port, true)");
        peer.Accept();
        peer.Greet(3);
        peer.Send(5, "");
        EXPECT_EQ(Next(), "error ");
        EXPECT_THAT(TakeErrors(), ElementsAre("Encrypt Shake Error"));
        peer.Send(0, "1234");
        EXPECT_EQ(Next(), "connect ");
        peer.Send(6, "");
        EXPECT_EQ(Next(), "6 ");
    }
    SingtonMng::Destroy();
    RunFrames(2);
    EXPECT_TRUE(peer.AwaitEnd());
    EXPECT_EQ(Eval("seen"), "");
}

}  // namespace
}  // namespace tarvo
