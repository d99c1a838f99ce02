/*
 * Echoes length-prefixed packets to TCP clients, deciphering each one and enciphering it again for
 * the way back. The constructor opens the port and then starts one thread, on which the accept
 * loop and the coroutine of every client run, so they need no locks. The destructor stops that
 * thread's event loop, and destroying State then joins the thread.
 */
#include "sample/server/link_server.h"

#include <random>
#include <thread>

#include "build_limits.h"
#include "engine/base/threads.h"
#include "framework/net/packet.h"
#include "framework/net/pike.h"
#include "framework/net/sockets.h"

namespace tarvo::sample {
namespace {

using asio::awaitable;
using asio::use_awaitable;

// Ends by an exception when the client goes.
awaitable<void> Serve(Tcp::socket client) {
    client.set_option(Tcp::no_delay(true));
    const std::uint32_t seed = std::random_device()();
    // The greeting goes out unenciphered, since the client needs its seed before it can decipher
    // anything.
    Packet greeting(0);
    greeting.WriteUInt(seed);
    greeting.Finish();
    const ByteView hello = greeting.Frame();
    co_await asio::async_write(client, asio::buffer(hello.data(), hello.size()), use_awaitable);

    // Each direction has its own cipher state, both from the same seed. The state advances with
    // the bytes, so they must pass through in the order of the wire: first the length, then the
    // rest.
    Pike::Ctx incoming, outgoing;
    Pike::ctx_init(seed, incoming);
    Pike::ctx_init(seed, outgoing);
    for (Bytes frame;;) {
        frame.resize(Packet::kLengthSize);
        co_await asio::async_read(client, asio::buffer(frame), use_awaitable);
        Pike::ctx_encode(incoming, frame);
        const std::uint32_t length = ReadBigEndian(frame);
        // The length counts the type and what follows, not itself. It is checked before it sizes
        // the buffer, and a bad one ends the coroutine, which closes the socket.
        if (length < Packet::kTypeSize || length > settings::kMaxFrameLength) co_return;

        // The deciphered length stays at the front, so the whole frame can be enciphered for the
        // reply.
        frame.resize(Packet::kLengthSize + length);
        co_await asio::async_read(client, asio::buffer(frame) + Packet::kLengthSize, use_awaitable);
        Pike::ctx_encode(incoming, std::span(frame).subspan(Packet::kLengthSize));

        Pike::ctx_encode(outgoing, frame);
        co_await asio::async_write(client, asio::buffer(frame), use_awaitable);
    }
}

awaitable<void> AcceptClients(Tcp::acceptor& acceptor) {
    for (;;) {
        Tcp::socket client = co_await acceptor.async_accept(use_awaitable);
        // The loop does not wait for the client, and `detached` drops the exception that ends
        // Serve.
        asio::co_spawn(acceptor.get_executor(), Serve(std::move(client)), asio::detached);
    }
}

}  // namespace

struct LinkServer::State {
    asio::io_context context;
    Tcp::acceptor acceptor{context};
    // Last, so that it is destroyed and joined first, while the context and the acceptor still
    // exist.
    std::jthread thread;
};

LinkServer::LinkServer(int port) : state_(std::make_unique<State>()) {
    const Tcp::endpoint local(asio::ip::address_v4::loopback(), static_cast<std::uint16_t>(port));
    state_->acceptor = Tcp::acceptor(state_->context, local);
    asio::co_spawn(state_->context, AcceptClients(state_->acceptor), asio::detached);
    state_->thread = engine::StartThread([&context = state_->context] { context.run(); });
}

LinkServer::~LinkServer() { state_->context.stop(); }

int LinkServer::Port() const { return state_->acceptor.local_endpoint().port(); }

}  // namespace tarvo::sample
