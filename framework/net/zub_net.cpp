#include "framework/net/zub_net.h"

#include "engine/reflect/class.h"

namespace tarvo {
namespace {

template <class T>
void DeliverFew(SynchronizedQueue<T>& queue, const Action<T>& callback) {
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
                "CONNECT_ERROR; an empty list raises an error")
        .Method("Send", &ZubNet::Send,
                "finishes a packet and sends a copy of its frame; dropped unless the link is "
                "connected")
        .Method("Close", &ZubNet::Close,
                "closes the link, which reports CLOSE; one still connecting takes it as a failure "
                "of its host and tries the next");
}

void ZubNet::Connect(std::vector<std::string> hosts, int port, bool isEncode) {
    if (hosts.empty()) throw Error("there is no host to connect to");
    Clear();
    awaitsShake_ = isEncode;
    connecting_.emplace();
    cp_ = std::make_unique<ConnectionProxy>();
    cp_->onCloseEvent = [this] { eventQueue_.Push(NetEventType::CLOSE); };
    cp_->onConnectErrorEvent = [this, &link = *cp_, hosts, port, index = std::size_t{0}]() mutable {
        if (++index < hosts.size()) return link.Connect(hosts[index], port);
        eventQueue_.Push(NetEventType::CONNECT_ERROR);
    };
    if (!isEncode) cp_->onConnectEvent = [this] { eventQueue_.Push(NetEventType::CONNECT); };
    cp_->onReceiveEvent = [this](std::shared_ptr<Packet> packet) { Receive(std::move(packet)); };
    cp_->Connect(hosts.front(), port);
}

void ZubNet::Receive(std::shared_ptr<Packet> packet) {
    if (!awaitsShake_) return packetQueue_.Push(std::move(packet));
    awaitsShake_ = packet->type != 0;
    if (awaitsShake_) Log::Error("Encrypt Shake Error");
    eventQueue_.Push(awaitsShake_ ? NetEventType::CONNECT_ERROR : NetEventType::CONNECT);
}

void ZubNet::Send(Packet& packet) {
    if (!cp_) return;
    cp_->Send(packet);
    hasSent_ = cp_->Status() == ConnectionProxy::WorkingStatus::Working;
}

void ZubNet::Close() {
    if (cp_) cp_->Close();
}

void ZubNet::Clear() {
    cp_.reset();
    connecting_.reset();
}

void ZubNet::SingtonInit() {
    eventQueue_.Clear();
    packetQueue_.Clear();
}

void ZubNet::OnUpdate() {
    if (noNet) return;
    if (Time::IsFixed()) LetFixedClockWait();
    DeliverFew(eventQueue_, onNetEvent);
    DeliverFew(packetQueue_, onReceivePacketEvent);
}

// A connection attempt always has an outcome to wait for. A packet may have no answer at all, so it
// gets one short wait.
void ZubNet::LetFixedClockWait() {
    constexpr std::chrono::milliseconds kAnswerTime(100);
    if (connecting_ && eventQueue_.WaitForItem(connecting_->Allowance())) connecting_.reset();
    if (std::exchange(hasSent_, false)) packetQueue_.WaitForItem(kAnswerTime);
}

}  // namespace tarvo
