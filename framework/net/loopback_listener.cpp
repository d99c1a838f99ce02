#include "framework/net/loopback_listener.h"

#include <fmt/core.h>

#include "framework/net/sockets.h"

namespace tarvo {

struct LoopbackListener::State {
    asio::io_context context;
    Tcp::acceptor acceptor{context};
};

LoopbackListener::LoopbackListener(int port) : state_(std::make_unique<State>()) {
    const Tcp::endpoint local(asio::ip::address_v4::loopback(), static_cast<std::uint16_t>(port));
    state_->acceptor = Tcp::acceptor(state_->context, local);
    state_->acceptor.non_blocking(true);
}

LoopbackListener::~LoopbackListener() = default;

int LoopbackListener::Port() const { return state_->acceptor.local_endpoint().port(); }

std::optional<LoopbackListener::Accepted> LoopbackListener::Accept() {
    Tcp::endpoint peer;
    std::error_code failure;
    Tcp::socket socket = state_->acceptor.accept(peer, failure);
    if (failure == asio::error::would_block || failure == asio::error::connection_aborted) {
        return std::nullopt;
    }
    if (failure) throw std::system_error(failure, "accept");
    return Accepted{std::make_shared<TcpClient>(TcpClient{std::move(socket)}),
                    fmt::format("{}:{}", peer.address().to_string(), peer.port())};
}

}  // namespace tarvo
