// Web requests whose whole response is kept in memory. In a routine:
//
//   HttpRequest request({.url = address});
//   co_await request.Finish();
//   const HttpResponse response = request.Take();
#pragma once

#include <future>
#include <limits>
#include <thread>

#include "engine/http/transfer.h"
#include "engine/scene/routine.h"

namespace tarvo::engine {

struct HttpResponse {
    // Empty on success.
    std::string error;
    // Empty on failure: an error page is never taken for the content.
    Bytes body;
};

// Blocks the calling thread. A response longer than the build's MAX_RESPONSE_SIZE is an error.
HttpResponse HttpFetch(const HttpOptions& options, const std::stop_token& stop = {});

// Runs on a thread of its own from its construction. Destroying it aborts the request.
class HttpRequest {
public:
    explicit HttpRequest(HttpOptions options);

    // Ends in a later frame, when the request is done or the game clock has reached the deadline.
    // Meanwhile a fixed clock runs no faster than real time.
    Routine Finish(double deadline = std::numeric_limits<double>::infinity()) const;
    bool IsDone(std::chrono::duration<double> within = {}) const;

    // Once; blocks if the request has not finished.
    HttpResponse Take() { return response_.get(); }

private:
    std::future<HttpResponse> response_;
    std::jthread thread_;
};

}  // namespace tarvo::engine
