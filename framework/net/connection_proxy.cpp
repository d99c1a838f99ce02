#include "framework/net/connection_proxy.h"

#include <fmt/core.h>

#include <deque>
#include <thread>

#include "build_limits.h"
#include "build_settings.h"
#include "engine/base/threads.h"
#include "framework/net/pike.h"
#include "framework/net/sockets.h"

namespace tarvo {
namespace {

using asio::awaitable;
using asio::use_awaitable;

constexpr std::size_t kInitialReceiveBuffer = 204'800;
// After each received frame. It bounds the rate at which a peer can fill the queue behind the link.
constexpr std::chrono::milliseconds kReceivePause(1);
// How often a link whose user's queue is full looks whether it has drained. Against a frame of the
// game's, a few milliseconds late is nothing, and the link's thread stays idle meanwhile.
constexpr std::chrono::milliseconds kBacklogCheck(5);

Pike::Ctx KeyedCipher(std::uint32_t seed) {
    Pike::Ctx ctx;
    Pike::ctx_init(seed, ctx);
    return ctx;
}

}  // namespace

struct ConnectionProxy::Worker {
    asio::io_context context;
    asio::executor_work_guard<asio::io_context::executor_type> keepRunning{context.get_executor()};
    std::jthread thread = engine::StartThread([this] { context.run(); });
};

// One socket from its lookup to its end, used on the link's thread only. Once the link has moved on
// from it, nothing that happens to it is reported.
class ConnectionProxy::Connection : public std::enable_shared_from_this<Connection> {
public:
    explicit Connection(ConnectionProxy& link)
        : link_(link), resolver_(link.worker_->context), socket_(link.worker_->context) {}

    void Dial(std::string host, int port) {
        sendCipher_ = KeyedCipher(settings::PRE_SHAKE_SEED);
        Post([this] { StartGreetingClock(); });
        Spawn(ConnectAndReceive(std::move(host), port));
    }

    void Adopt(Tcp::socket& accepted) {
        const Tcp protocol = accepted.local_endpoint().protocol();
        socket_.assign(protocol, accepted.release());
        Post([this] { StartGreetingClock(); });
        Spawn(Receive());
    }

    void Queue(Bytes frame) {
        Post([this, frame = std::move(frame)]() mutable {
            sendQueue_.push_back(std::move(frame));
            if (sendQueue_.size() == 1) Spawn(SendQueued());
        });
    }

    void Abort() {
        Post([this] {
            isAborted_ = true;
            greetingClock_.cancel();
            Stop();
        });
    }

private:
    template <class Step>
    void Post(Step step) {
        asio::post(link_.worker_->context,
                   [keep = shared_from_this(), step = std::move(step)]() mutable { step(); });
    }

    // What the task throws ends the link. If the greeting's time ran out, that is the reason.
    void Spawn(awaitable<void> task) {
        asio::co_spawn(link_.worker_->context, std::move(task),
                       [this, keep = shared_from_this()](std::exception_ptr failure) {
                           try {
                               if (failure) std::rethrow_exception(failure);
                           } catch (const std::exception& reason) {
                               const std::string why =
                                   isLate_ ? fmt::format("[NET] no greeting within {} ms",
                                                         greetingAllowed_.count())
                                           : reason.what();
                               Report([&] { link_.Fail(why); });
                           }
                       });
    }

    void Stop() {
        std::error_code alreadyClosed;
        resolver_.cancel();
        socket_.close(alreadyClosed);
    }

    void StartGreetingClock() {
        greetingAllowed_ = ConnectionProxy::greetingTimeout.load();
        greetingClock_.expires_after(greetingAllowed_);
        greetingClock_.async_wait([this, keep = shared_from_this()](std::error_code cancelled) {
            if (cancelled || isGreeted_) return;
            isLate_ = true;
            Stop();
        });
    }

    template <class Step>
    bool Report(Step step) {
        const std::lock_guard lock(link_.mutex_);
        if (link_.connection_.get() != this) return false;
        Guarded(step);
        return true;
    }

    awaitable<void> ConnectAndReceive(std::string host, int port) {
        if (port < 1 || port > 0xFFFF) throw Error(fmt::format("{} is not a port", port));
        const std::string service = std::to_string(port);
        const auto addresses = co_await resolver_.async_resolve(
            host, service, Tcp::resolver::numeric_service, use_awaitable);
        if (isAborted_) co_return;

        const bool hasIpv6 = std::any_of(addresses.begin(), addresses.end(), [](const auto& entry) {
            return entry.endpoint().address().is_v6();
        });
        Log::Message(hasIpv6 ? "[ZubNet.Connect]client.BeginConnect ipv6 async..."
                             : "[ZubNet.Connect]client.BeginConnect async...");
        co_await asio::async_connect(socket_, addresses, use_awaitable);
        const bool isWanted = Report([this] {
            link_.status_ = WorkingStatus::Working;
            Log::Message("[ZubNet.Connect]client Connected...");
        });
        if (isWanted) co_await Receive();
    }

    awaitable<void> Receive() {
        socket_.set_option(Tcp::no_delay(true));
        co_await ReceiveGreeting();
        asio::steady_timer pause(socket_.get_executor());
        for (;;) {
            const std::shared_ptr<Packet> packet = co_await ReceiveFrame();
            if (!Report([&] { link_.onReceiveEvent(packet); })) co_return;
            for (auto wait = kReceivePause; !isAborted_; wait = kBacklogCheck) {
                pause.expires_after(wait);
                co_await pause.async_wait(use_awaitable);
                if (!IsBacklogged()) break;
            }
        }
    }

    bool IsBacklogged() const {
        const PacketQueue* queue = link_.receiveQueue;
        return queue && queue->Weight() > settings::kLinkQueueLimit;
    }

    // A plain frame of length 8 and type 0, whose payload is the seed.
    awaitable<void> ReceiveGreeting() {
        const ByteView greeting = co_await Read(12, Reading::Header);
        const auto word = [&](int i) { return ReadBigEndian(greeting.subspan(4 * i, 4)); };
        if (word(0) != 8 || word(1) != 0) {
            throw Error(fmt::format("[NET] bad greeting: length {}, type {}", word(0), word(1)));
        }
        isGreeted_ = true;
        greetingClock_.cancel();
        sendCipher_ = receiveCipher_ = KeyedCipher(word(2));
        Report([this] {
            link_.isGreeted_ = true;
            Log::Message("[ZubNet.Connect]client Shake Finish...");
            link_.onConnectEvent();
        });
    }

    awaitable<std::shared_ptr<Packet>> ReceiveFrame() {
        const std::span header = co_await Read(Packet::kLengthSize, Reading::Header);
        Pike::ctx_encode(receiveCipher_, header);
        const std::uint32_t length = ReadBigEndian(header);
        if (length < Packet::kTypeSize || length > settings::kMaxFrameLength) {
            throw Error(fmt::format("[NET] bad frame length {}", static_cast<int>(length)));
        }
        const std::span body = co_await Read(length, Reading::Body);
        Pike::ctx_encode(receiveCipher_, body);
        auto packet = std::make_shared<Packet>();
        packet->Set(static_cast<int>(length), body, 0);
        co_return packet;
    }

    // A header is the greeting or a frame's length.
    enum class Reading { Header, Body };

    // The bytes stay valid until the next read. A read that ends with some of its bytes in says how
    // many; one that ends with none says why.
    awaitable<std::span<std::uint8_t>> Read(std::size_t count, Reading what) {
        if (receiveBuffer_.size() < count) receiveBuffer_.resize(count);
        std::error_code failure;
        const std::size_t got =
            co_await asio::async_read(socket_, asio::buffer(receiveBuffer_, count),
                                      asio::redirect_error(use_awaitable, failure));
        if (!failure) co_return std::span(receiveBuffer_).first(count);
        const bool isHeader = what == Reading::Header;
        if (got > 0) {
            throw Error(
                isHeader
                    ? fmt::format("[NET]  stream.Read, Error nread({}) != size_int({}) ", got,
                                  count)
                    : fmt::format("[NET] stream.Read, Error nread({}) != len({}) ", got, count));
        }
        throw Error(isHeader ? fmt::format("[NET] stream.Read, catch:{}", failure.message())
                             : fmt::format("[NET] stream.Read, Error {} ", failure.message()));
    }

    awaitable<void> SendQueued() {
        for (; !sendQueue_.empty(); sendQueue_.pop_front()) {
            if (!sendCipher_) throw Error("[NET] cannot send before the greeting");
            Pike::ctx_encode(*sendCipher_, sendQueue_.front());
            co_await asio::async_write(socket_, asio::buffer(sendQueue_.front()), use_awaitable);
        }
    }

    ConnectionProxy& link_;
    Tcp::resolver resolver_;
    Tcp::socket socket_;
    asio::steady_timer greetingClock_{socket_.get_executor()};
    std::chrono::milliseconds greetingAllowed_{};
    bool isAborted_ = false;
    bool isGreeted_ = false;
    bool isLate_ = false;
    std::optional<Pike::Ctx> sendCipher_;
    Pike::Ctx receiveCipher_;
    // The first is being written.
    std::deque<Bytes> sendQueue_;
    Bytes receiveBuffer_ = Bytes(kInitialReceiveBuffer);
};

std::atomic<std::chrono::milliseconds> ConnectionProxy::greetingTimeout(
    std::chrono::milliseconds(settings::kLinkGreetingTimeout));

ConnectionProxy::ConnectionProxy() : worker_(std::make_unique<Worker>()) {}

ConnectionProxy::~ConnectionProxy() {
    Replace(nullptr, WorkingStatus::Close);
    worker_->keepRunning.reset();
    worker_->thread.join();
}

void ConnectionProxy::Connect(const std::string& host, int port) {
    const std::lock_guard lock(mutex_);
    Log::Message(fmt::format("[ZubNet.Connect] Connect({}:{})", host, port));
    Replace(std::make_shared<Connection>(*this), WorkingStatus::Connecting);
    connection_->Dial(host, port);
}

void ConnectionProxy::SetClient(TcpClient& client) {
    const std::lock_guard lock(mutex_);
    Replace(std::make_shared<Connection>(*this), WorkingStatus::Working);
    try {
        connection_->Adopt(client.socket);
    } catch (const std::system_error& failure) {
        Fail(failure.what());
    }
}

void ConnectionProxy::Send(Packet& packet) {
    const std::lock_guard lock(mutex_);
    if (status_ != WorkingStatus::Working) return;
    try {
        packet.Finish();
        const ByteView frame = packet.Frame();
        connection_->Queue(Bytes(frame.begin(), frame.end()));
    } catch (const Error& failure) {
        Fail(failure.what());
    }
}

void ConnectionProxy::Close() {
    const std::lock_guard lock(mutex_);
    if (!connection_) return;
    const bool wasGreeted = isGreeted_;
    Replace(nullptr, WorkingStatus::Close);
    (wasGreeted ? onCloseEvent : onConnectErrorEvent)();
}

ConnectionProxy::WorkingStatus ConnectionProxy::Status() const {
    const std::lock_guard lock(mutex_);
    return status_;
}

void ConnectionProxy::Replace(std::shared_ptr<Connection> connection, WorkingStatus status) {
    const std::lock_guard lock(mutex_);
    if (connection_) connection_->Abort();
    connection_ = std::move(connection);
    status_ = status;
    isGreeted_ = false;
}

void ConnectionProxy::Fail(std::string_view reason) {
    Log::Message(fmt::format("[CONNECT ERROR]{}", reason));
    Close();
}

}  // namespace tarvo
