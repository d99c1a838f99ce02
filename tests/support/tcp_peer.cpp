/*
 * Plays one side of a link over blocking sockets. A connection is made by Accept or Connect, then
 * keyed by Greet, after which Send and Receive run their bytes through one cipher state per
 * direction. Those states move on with the bytes, so frames must be enciphered in the order they
 * are sent, and nothing may be skipped on receipt.
 */
#include "tests/support/tcp_peer.h"

#include "framework/net/pike.h"
#include "framework/net/sockets.h"

namespace tarvo {

struct TcpPeer::State {
    // Declared first, since the acceptor and the socket are built on it and must be destroyed
    // before it.
    asio::io_context context;
    Tcp::acceptor acceptor{context, {asio::ip::address_v4::loopback(), 0}};
    Tcp::socket socket{context};
    Pike::Ctx outgoing, incoming;
};

TcpPeer::TcpPeer() : state_(std::make_unique<State>()) {}
TcpPeer::~TcpPeer() = default;

int TcpPeer::Port() const { return state_->acceptor.local_endpoint().port(); }

void TcpPeer::Accept() {
    state_->socket = state_->acceptor.accept();
    state_->socket.set_option(Tcp::no_delay(true));
}

void TcpPeer::Connect(int port) {
    state_->socket = Tcp::socket(state_->context);
    state_->socket.connect({asio::ip::address_v4::loopback(), static_cast<std::uint16_t>(port)});
}

void TcpPeer::Greet(std::uint32_t seed) {
    Bytes payload(4);
    WriteBigEndian(payload, seed);
    // The greeting travels unenciphered, and byte by byte, so the other side may have to piece it
    // together from several reads.
    for (const std::uint8_t byte : FrameOf(0, payload)) SendRaw({&byte, 1});
    Pike::ctx_init(seed, state_->outgoing);
    Pike::ctx_init(seed, state_->incoming);
}

void TcpPeer::Send(int type, std::string_view payload) {
    SendRaw(Encipher(FrameOf(type, AsBytes(payload))));
}

void TcpPeer::SendString(int type, std::string_view text) {
    // Two bytes of length go before the text: "hi" is sent as 00 02 68 69. Longer than 65,535
    // bytes does not fit.
    Bytes count(2);
    WriteBigEndian(count, text.size());
    Send(type, std::string(AsText(count)).append(text));
}

std::shared_ptr<Packet> TcpPeer::Receive() {
    // The length is deciphered by itself, because it tells how much to read next. It does not
    // count its own four bytes.
    Bytes length = ReceiveRaw(4);
    Pike::ctx_encode(state_->incoming, length);
    Bytes body = ReceiveRaw(ReadBigEndian(length));
    Pike::ctx_encode(state_->incoming, body);
    auto packet = std::make_shared<Packet>();
    packet->Set(static_cast<int>(body.size()), body, 0);
    return packet;
}

Bytes TcpPeer::Encipher(Bytes plain) {
    Pike::ctx_encode(state_->outgoing, plain);
    return plain;
}

void TcpPeer::SendRaw(ByteView bytes) {
    asio::write(state_->socket, asio::buffer(bytes.data(), bytes.size()));
}

Bytes TcpPeer::ReceiveRaw(std::size_t count) {
    Bytes bytes(count);
    asio::read(state_->socket, asio::buffer(bytes));
    return bytes;
}

void TcpPeer::EndSending() { state_->socket.shutdown(Tcp::socket::shutdown_send); }

void TcpPeer::Reset() {
    // Lingering for zero seconds makes close send a reset instead of an orderly end.
    state_->socket.set_option(Tcp::socket::linger(true, 0));
    state_->socket.close();
}

bool TcpPeer::AwaitEnd() {
    std::uint8_t byte = 0;
    std::error_code ended;
    // With an error code, read returns 0 instead of throwing, at an orderly end and at a reset
    // alike.
    return asio::read(state_->socket, asio::buffer(&byte, 1), ended) == 0;
}

Bytes FromHex(std::string_view digits) {
    Bytes bytes;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        bytes.push_back(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16));
    }
    return bytes;
}

Bytes FrameOf(int type, ByteView payload) {
    Bytes frame(8 + payload.size());
    // A payload of 3 bytes makes a frame of 11, whose length field says 7.
    WriteBigEndian(std::span(frame).first(4), 4 + payload.size());
    WriteBigEndian(std::span(frame).subspan(4, 4), type);
    std::ranges::copy(payload, frame.begin() + 8);
    return frame;
}

}  // namespace tarvo
