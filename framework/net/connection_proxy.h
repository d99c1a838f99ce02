// One TCP link that speaks the game server's protocol: the peer greets with a cipher seed, and from
// then on both directions carry enciphered frames.
//
// The link has one thread, which looks up, connects, reads and writes. Any thread may call any
// operation. The callbacks run one at a time, on the link's thread or inside Close, and may use the
// link but not destroy it.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>

#include "framework/net/packet.h"
#include "framework/net/synchronized_queue.h"

namespace tarvo {

struct TcpClient;

// What a received packet holds in memory: its bytes, and about what its record, their heap blocks
// and a queue's slot take beside them.
struct PacketFootprint {
    std::size_t operator()(const std::shared_ptr<Packet>& packet) const {
        constexpr std::size_t kRecord = 128;
        return kRecord + static_cast<std::size_t>(packet->size);
    }
};

// Received packets that a link's user has not yet taken.
using PacketQueue = SynchronizedQueue<std::shared_ptr<Packet>, PacketFootprint>;

class ConnectionProxy {
public:
    enum class WorkingStatus { None, Connecting, Working, Close };

    ConnectionProxy();
    // Closes without a callback, and joins the thread.
    ~ConnectionProxy();

    // Returns at once. A closed link may connect again.
    void Connect(const std::string& host, int port);
    // Takes over an accepted connection, whose peer is the one to greet.
    void SetClient(TcpClient& client);
    // Finishes the packet and queues a copy of its frame. Dropped unless the link is working.
    void Send(Packet& packet);
    // Reports by whether the greeting had come, and only the first of several calls does.
    void Close();

    WorkingStatus Status() const;

    // From a connect, or an adoption, to the end of the greeting. The build sets it; tests shorten
    // it.
    static std::atomic<std::chrono::milliseconds> greetingTimeout;

    // Set these before Connect or SetClient, and leave them alone afterwards.
    Action<std::shared_ptr<Packet>> onReceiveEvent;
    // The greeting has arrived.
    Action<> onConnectEvent;
    // The link ends before its greeting, by a failure, a time-out or Close.
    Action<> onConnectErrorEvent;
    // The link ends after its greeting.
    Action<> onCloseEvent;
    // The queue that onReceiveEvent fills, if it does. While that holds more than the build's
    // LINK_QUEUE_LIMIT, the link reads nothing from its socket, so that TCP holds the peer back
    // until the user has taken enough. Nothing is lost, and memory stays bounded.
    const PacketQueue* receiveQueue = nullptr;

private:
    class Connection;
    struct Worker;

    void Replace(std::shared_ptr<Connection> connection, WorkingStatus status);
    void Fail(std::string_view reason);

    // Held during callbacks, which is why none can follow the one that reports the end.
    mutable std::recursive_mutex mutex_;
    WorkingStatus status_ = WorkingStatus::None;
    bool isGreeted_ = false;
    std::shared_ptr<Connection> connection_;
    std::unique_ptr<Worker> worker_;
};

}  // namespace tarvo
