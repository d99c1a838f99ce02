// The other end of a link, played by a test one step at a time. Every step blocks, and throws if
// the connection has ended.
#pragma once

#include <memory>

#include "framework/net/packet.h"

namespace tarvo {

class TcpPeer {
public:
    // Listens on the loopback interface, at a port that the system picks.
    TcpPeer();
    ~TcpPeer();

    int Port() const;
    // Each of these drops the connection before.
    void Accept();
    void Connect(int port);

    // Sends the greeting and keys both directions.
    void Greet(std::uint32_t seed);
    void Send(int type, std::string_view payload);
    void SendString(int type, std::string_view text);
    std::shared_ptr<Packet> Receive();

    // For what is not a well-formed frame.
    Bytes Encipher(Bytes plain);
    void SendRaw(ByteView bytes);
    Bytes ReceiveRaw(std::size_t count);

    void EndSending();
    void Reset();
    // Waits until the other side has closed, and gives false if bytes come first.
    bool AwaitEnd();

private:
    struct State;
    std::unique_ptr<State> state_;
};

Bytes FromHex(std::string_view digits);
// The length, the type and the payload.
Bytes FrameOf(int type, ByteView payload);

}  // namespace tarvo
