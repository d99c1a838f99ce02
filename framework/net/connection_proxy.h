// One TCP link that speaks the game server's protocol: the peer greets with a cipher seed, and from
// then on both directions carry enciphered frames.
//
// The link has one thread, which looks up, connects, reads and writes. Any thread may call any
// operation. The callbacks run one at a time, on the link's thread or inside Close, and may use the
// link but not destroy it.
#pragma once

#include <mutex>

#include "framework/net/packet.h"

namespace tarvo {

struct TcpClient;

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
    // Reports by the state that it ends, so only the first of several calls does.
    void Close();

    WorkingStatus Status() const;

    // Set these before Connect or SetClient, and leave them alone afterwards.
    Action<std::shared_ptr<Packet>> onReceiveEvent;
    // The greeting has arrived.
    Action<> onConnectEvent;
    Action<> onConnectErrorEvent;
    Action<> onCloseEvent;

private:
    class Connection;
    struct Worker;

    void Replace(std::shared_ptr<Connection> connection, WorkingStatus status);
    void Fail(std::string_view reason);

    // Held during callbacks, which is why none can follow the one that reports the end.
    mutable std::recursive_mutex mutex_;
    WorkingStatus status_ = WorkingStatus::None;
    std::shared_ptr<Connection> connection_;
    std::unique_ptr<Worker> worker_;
};

}  // namespace tarvo
