/*
 * Runs an HTTP server on a thread of its own and answers each GET or POST as the test has set for
 * its path, faults such as stalls and false ranges included. Serve and Requests, called by the
 * test, share the answers and the log with the server's threads under one mutex. Answers that wait
 * do so on a condition variable that the destructor signals, so that shutting down never has to
 * sit out a stall.
 */
#include "tests/support/web_server.h"

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace tarvo {

struct WebServer::State {
    void Answer(const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(mutex);
        // Logged before an answer is chosen, so requests that fail or stall count too.
        requests.push_back({request.method,
                            request.path,
                            request.get_header_value("Range"),
                            {request.params.begin(), request.params.end()}});
        const auto found = answers.find(request.path);
        if (found != answers.end() && found->second.failsFirst > 0) {
            // Counts down in the stored answer: with 2, two requests get 500 and the third gets
            // the real answer. Serving the path again sets a new count.
            --found->second.failsFirst;
            response.status = 500;
            return response.set_content("failing", "text/plain");
        }
        // A copy, because the wait below releases the mutex and Serve may then replace the stored
        // answer.
        const WebAnswer answer =
            found != answers.end() ? found->second : WebAnswer{.status = 404, .body = "not found"};
        if (answer.stalls) ended.wait(lock, [this] { return isEnding; });
        // The library cuts the body to the ranges that it finds in the request afterwards.
        auto& ranges = const_cast<httplib::Ranges&>(request.ranges);
        if (answer.ignoresRange) ranges.clear();
        // Only the start moves: a request for bytes from 500 on, with a rangeStart of 200, is sent
        // bytes from 200 on.
        if (answer.rangeStart > 0 && !ranges.empty()) ranges.front().first = answer.rangeStart;
        if (answer.status != 0) response.status = answer.status;
        if (!answer.location.empty()) response.set_header("Location", answer.location);
        constexpr const char* kContentType = "application/octet-stream";
        // From here the first kind of body that applies wins. The providers run after this method
        // has returned and released the mutex, so they can lock it themselves.
        if (answer.chunked) {
            return response.set_chunked_content_provider(
                kContentType, [body = answer.body](std::size_t at, httplib::DataSink& sink) {
                    constexpr std::size_t kChunk = 1000;
                    if (at < body.size()) sink.write(&body[at], std::min(kChunk, body.size() - at));
                    // A body of 2500 bytes goes out at 0, 1000 and 2000, and the last call ends
                    // it. An empty body ends at the first call.
                    if (at + kChunk >= body.size()) sink.done();
                    return true;
                });
        }
        if (answer.madeUpSize > 0) {
            const auto size = static_cast<std::size_t>(answer.madeUpSize);
            return response.set_content_provider(
                size, kContentType, [size](std::size_t at, std::size_t, httplib::DataSink& sink) {
                    // One shared piece of 64 KiB keeps memory small however large the body: 100000
                    // bytes go out as 65536 and 34464.
                    static const std::string kPiece(1 << 16, 'x');
                    return sink.write(kPiece.data(), std::min(kPiece.size(), size - at));
                });
        }
        if (answer.tricklesEvery.count() > 0) {
            const auto trickle = [this, answer](std::size_t at, std::size_t,
                                                httplib::DataSink& sink) {
                std::unique_lock waiting(mutex);
                if (ended.wait_for(waiting, answer.tricklesEvery, [this] { return isEnding; }))
                    return false;
                // Released before the write, so that a slow client does not hold up other
                // requests.
                waiting.unlock();
                return sink.write(&answer.body[at], 1);
            };
            return response.set_content_provider(answer.body.size(), kContentType, trickle);
        }
        if (answer.stallsAfter == 0) return response.set_content(answer.body, kContentType);
        const auto sendPart = [this, answer](std::size_t at, std::size_t, httplib::DataSink& sink) {
            // With a body of 100 bytes and a stallsAfter of 40, the client is told 100 and gets
            // 40.
            if (at < answer.stallsAfter) sink.write(&answer.body[at], answer.stallsAfter - at);
            std::unique_lock waiting(mutex);
            ended.wait(waiting, [this] { return isEnding; });
            // Breaks the connection off, as the rest of the body never comes.
            return false;
        };
        response.set_content_provider(answer.body.size(), kContentType, sendPart);
    }

    std::mutex mutex;
    std::condition_variable ended;
    bool isEnding = false;
    std::map<std::string, WebAnswer> answers;
    std::vector<WebRequest> requests;
    httplib::Server server;
    int port = 0;
    std::jthread thread;
};

WebServer::WebServer() : state_(std::make_unique<State>()) {
    const auto answer = [this](const auto& request, auto& response) {
        state_->Answer(request, response);
    };
    state_->server.Get(".*", answer).Post(".*", answer);
    // Bound before the thread starts, so the port is known by the time Url can be called.
    state_->port = state_->server.bind_to_any_port("127.0.0.1");
    state_->thread = std::jthread([this] { state_->server.listen_after_bind(); });
    // A server that is not running yet would miss its stop.
    while (!state_->server.is_running()) std::this_thread::yield();
}

WebServer::~WebServer() {
    {
        // Set under the mutex, or a thread that has just found it false but does not wait yet
        // would miss the notification.
        const std::lock_guard lock(state_->mutex);
        state_->isEnding = true;
    }
    // Has to come before the join: the listening thread ends only after its workers, and a stalled
    // one would hold it forever.
    state_->ended.notify_all();
    state_->server.stop();
    state_->thread.join();
}

std::string WebServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(state_->port) + path;
}

void WebServer::Serve(const std::string& path, WebAnswer answer) {
    const std::lock_guard lock(state_->mutex);
    state_->answers[path] = std::move(answer);
}

std::vector<WebRequest> WebServer::Requests() const {
    const std::lock_guard lock(state_->mutex);
    // A copy taken under the lock, so later requests do not change what the caller holds.
    return state_->requests;
}

// The port is reserved for a service that nobody runs, so no other test is ever given it.
std::string RefusingUrl() { return "http://127.0.0.1:1"; }

}  // namespace tarvo
