/*
 * Joins one ConnectionProxy to the scripts through two queues: the link's callbacks push events
 * and packets, and OnUpdate pops a few of each per frame and calls the script callbacks. Connect
 * builds a fresh link whose error callback moves on to the next host, and with isEncode it holds
 * CONNECT back until Receive has seen the first frame. Whatever ends or replaces a link goes
 * through Clear, which destroys the link before it empties the queues.
 */
#include "framework/net/zub_net.h"

#include "engine/reflect/class.h"
#include "framework/core/lua_svr.h"

namespace tarvo {
namespace {

// Each item leaves the queue before its callback runs, and no lock is held meanwhile, so a
// callback may call Close or Connect, which empty the queue. Seven waiting items take three
// frames: 3, 3 and 1.
template <class T, class Weigh, class Deliver>
void DeliverFew(SynchronizedQueue<T, Weigh>& queue, const Deliver& callback) {
    constexpr int kPerFrame = 3;
    for (int i = 0; i < kPerFrame; ++i) {
        std::optional<T> item = queue.Pop();
        if (!item) return;
        callback(std::move(*item));
    }
}

}  // namespace

void Describe(Enum<NetEventType>& e) {
    e.Summary(
         "What ZubNet.onNetEvent says of the link: it connected, every host failed, or it closed.")
        .Values({"CONNECT", "CONNECT_ERROR", "CLOSE"});
}

void ZubNet::Describe(Class<ZubNet>& c) {
    c.Base<Component>()
        .Summary(
            "The scripts' door to the game server: one link that tries a list of hosts in turn, "
            "whose events and packets reach the scripts on the main thread, 3 of each a frame at "
            "most.")
        .StaticProperty("instance", &Instance,
                        "the manager, made on first use; a restart closes its link and makes a new "
                        "one")
        .Field("noNet", &noNet, "while true, nothing is delivered; events and packets wait")
        .Callback("onNetEvent", &ZubNet::onNetEvent,
                  "runs on the main thread with each event of the link: CONNECT, CONNECT_ERROR "
                  "once every host has failed, or CLOSE")
        .Callback("onReceivePacketEvent", &ZubNet::onReceivePacketEvent,
                  "runs on the main thread with each packet received, ready to read")
        .Method(
            "SingtonInit", [](ZubNet& net) { net.SingtonInit(); },
            "forgets the events and packets that are not delivered yet")
        .Method("Connect", [](ZubNet& net, std::string host, int port,
                              bool isEncode) { net.Connect({std::move(host)}, port, isEncode); })
        .Method("Connect", &ZubNet::Connect,
                "connects to (host or list of hosts, port, isEncode), dropping the link before "
                "without an event and trying the hosts in order; with isEncode, CONNECT waits for "
                "a first frame of type 0, which is not delivered, and another type gives "
                "CONNECT_ERROR; a greeting that does not come in time fails its host too; an empty "
                "list raises an error")
        .Method("Send", &ZubNet::Send,
                "finishes a packet and sends a copy of its frame; dropped unless the link is "
                "connected")
        .Method("Close", &ZubNet::Close,
                "closes the link, or stops one still connecting; nothing of it reaches the "
                "scripts afterwards, no CLOSE either");
}

void ZubNet::Connect(std::vector<std::string> hosts, int port, bool isEncode) {
    // Checked before Clear, so that an empty list leaves the present link as it is.
    if (hosts.empty()) throw Error("there is no host to connect to");
    // Must come before awaitsShake_ is set, because the old link's callbacks still use that flag.
    Clear();
    awaitsShake_ = isEncode;
    connecting_.emplace();
    cp_ = std::make_unique<ConnectionProxy>();
    ConnectionProxy& link = *cp_;
    // Copies of a callback share its function, and so this count of the hosts tried.
    const Action<> hostFailed = [this, &link, hosts, port, index = std::size_t{0}]() mutable {
        // With three hosts, index 0 is the one tried below; the first failure tries hosts[1], the
        // second hosts[2], and the third makes index 3 and reports CONNECT_ERROR.
        if (++index < hosts.size()) return link.Connect(hosts[index], port);
        eventQueue_.Push(NetEventType::CONNECT_ERROR);
    };
    link.onConnectErrorEvent = hostFailed;
    // Greeted and closed before its shake, the link has not connected as far as the scripts know.
    link.onCloseEvent = [this, hostFailed] {
        if (awaitsShake_) return hostFailed();
        eventQueue_.Push(NetEventType::CLOSE);
    };
    // With isEncode, Receive pushes CONNECT instead.
    if (!isEncode) link.onConnectEvent = [this] { eventQueue_.Push(NetEventType::CONNECT); };
    link.onReceiveEvent = [this, &link](std::shared_ptr<Packet> packet) {
        Receive(link, std::move(packet));
    };
    link.receiveQueue = &packetQueue_;
    // Comes last, since the link works on a thread of its own and needs its callbacks in place.
    link.Connect(hosts.front(), port);
}

void ZubNet::Receive(ConnectionProxy& link, std::shared_ptr<Packet> packet) {
    if (!awaitsShake_) return packetQueue_.Push(std::move(packet));
    if (packet->type != 0) {
        Log::Error("Encrypt Shake Error");
        // awaitsShake_ stays true, so that the close counts as this host's failure and the next
        // host gets its turn.
        return link.Close();
    }
    // From here on frames go to the queue and a close is reported as CLOSE. The shake frame itself
    // is dropped.
    awaitsShake_ = false;
    eventQueue_.Push(NetEventType::CONNECT);
}

void ZubNet::Send(Packet& packet) {
    if (!cp_) return;
    cp_->Send(packet);
    // A packet that was dropped can have no answer, so it must not cause a wait.
    hasSent_ = cp_->Status() == ConnectionProxy::WorkingStatus::Working;
}

void ZubNet::Close() { Clear(); }

// The link goes first, so that nothing of it can come into the queues once they are emptied.
void ZubNet::Clear() {
    cp_.reset();
    connecting_.reset();
    eventQueue_.Clear();
    packetQueue_.Clear();
}

// Unlike Clear, this leaves the link up.
void ZubNet::SingtonInit() {
    eventQueue_.Clear();
    packetQueue_.Clear();
}

void ZubNet::OnUpdate() {
    if (noNet) return;
    // Waits before delivering, so that an answer that arrives in time reaches the scripts in this
    // same frame.
    if (Time::IsFixed()) LetFixedClockWait();
    DeliverFew(eventQueue_, onNetEvent);
    // A packet that the scripts drop is Lua's garbage, but one that Lua sees as small.
    DeliverFew(packetQueue_, [this](std::shared_ptr<Packet> packet) {
        if (const std::shared_ptr<Vm> vm = LuaSvr::RunningVm()) {
            vm->NoteNativeBytes(PacketFootprint{}(packet));
        }
        onReceivePacketEvent(std::move(packet));
    });
}

// A connection attempt always has an outcome to wait for. A packet may have no answer at all, so it
// gets one short wait.
void ZubNet::LetFixedClockWait() {
    constexpr std::chrono::milliseconds kAnswerTime(100);
    // If the time runs out without an event, connecting_ stays set and a later frame waits again.
    if (connecting_ && eventQueue_.WaitForItem(connecting_->Allowance())) connecting_.reset();
    // The flag is cleared whether or not an answer comes, so one send costs one wait at most.
    if (std::exchange(hasSent_, false)) packetQueue_.WaitForItem(kAnswerTime);
}

}  // namespace tarvo
