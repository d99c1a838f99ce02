// Asio, as the link and its peers use it. Include this header from source files only.
#pragma once

// Asio's coroutine headers use it without including it.
#include <utility>
// clang-format off
#include <asio/co_spawn.hpp>
#include <asio/connect.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/redirect_error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>
// clang-format on

namespace tarvo {

using Tcp = asio::ip::tcp;

// An accepted connection, for headers that must not know Asio.
struct TcpClient {
    Tcp::socket socket;
};

}  // namespace tarvo
