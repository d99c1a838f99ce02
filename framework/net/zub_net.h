// The scripts' door to the game server. It owns one link, tries a list of hosts until one connects,
// and hands the link's events and packets to the scripts on the main thread, a few each frame.
#pragma once

#include "engine/scene/outside_wait.h"
#include "framework/core/sington_mng.h"
#include "framework/net/connection_proxy.h"
#include "framework/net/synchronized_queue.h"

namespace tarvo {

enum class NetEventType { CONNECT, CONNECT_ERROR, CLOSE };
void Describe(Enum<NetEventType>& e);

class ZubNet final : public Component, public ISington {
public:
    static void Describe(Class<ZubNet>& c);

    static ZubNet& Instance() { return SingtonMng::GetMono<ZubNet>(); }

    // Ends the link before as Close does. With `isEncode`, CONNECT waits for a first frame of type
    // 0, which the scripts do not see; a first frame of another type is a failure of the host. A
    // link reports CONNECT_ERROR, once every host has failed, until CONNECT, and CLOSE after it.
    void Connect(std::vector<std::string> hosts, int port, bool isEncode);
    void Send(Packet& packet);
    // Nothing of the link is delivered after this, not even an event of its end: the scripts know.
    void Close();

    // Forgets what has not been delivered.
    void SingtonInit() override;
    void OnUpdate() override;
    void OnDestroy() override { Clear(); }

    // Holds deliveries back; nothing is lost.
    static inline bool noNet = false;

    Action<NetEventType> onNetEvent;
    Action<std::shared_ptr<Packet>> onReceivePacketEvent;

private:
    void Clear();
    void Receive(ConnectionProxy& link, std::shared_ptr<Packet> packet);
    void LetFixedClockWait();

    SynchronizedQueue<NetEventType> eventQueue_;
    PacketQueue packetQueue_;
    // The link's callbacks own this while there is a link.
    bool awaitsShake_ = false;
    std::optional<OutsideWait> connecting_;
    bool hasSent_ = false;
    // Last, so that its thread ends before the queues go.
    std::unique_ptr<ConnectionProxy> cp_;
};

}  // namespace tarvo
