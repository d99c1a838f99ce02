// An HTTP server on the loopback interface, at a port that the system picks. A path without an
// answer of its own gives 404.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

struct WebRequest {
    std::string method;
    std::string path;
    // The Range header, if any.
    std::string range;
    // Of the query and of a posted form.
    std::map<std::string, std::string> fields;
};

struct WebAnswer {
    // 0 is success, with the range that was asked for, if any.
    int status = 0;
    std::string body;
    // For a redirect.
    std::string location;
    // What a request for a range gets instead: everything, or the range from this offset.
    bool ignoresRange = false;
    int rangeStart = 0;
    // Says nothing for as long as the server lives.
    bool stalls = false;
    // Announces the whole body, sends this many bytes of it, and then says no more.
    std::size_t stallsAfter = 0;
    // Announces the whole body and sends it one byte at a time, this long apart.
    std::chrono::milliseconds tricklesEvery{0};
    // Answers this many requests with 500 first.
    int failsFirst = 0;
    // Sends the body in chunks, without saying how long it is.
    bool chunked = false;
    // A body of this many bytes, made as it goes out, in place of `body`.
    std::int64_t madeUpSize = 0;
};

class WebServer {
public:
    WebServer();
    ~WebServer();

    // `path` begins with "/".
    std::string Url(const std::string& path = "") const;

    void Serve(const std::string& path, WebAnswer answer);

    // All that have arrived, in order.
    std::vector<WebRequest> Requests() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// An address at which connections are refused.
std::string RefusingUrl();

}  // namespace tarvo
