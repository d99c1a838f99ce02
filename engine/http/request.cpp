/*
 * Collects a transfer's pieces into one buffer, either on the calling thread or on a thread of the
 * request's own. HttpFetch turns exceptions into the response's error text, and HttpRequest passes
 * the response on through a future.
 */
#include "engine/http/request.h"

#include <fmt/core.h>

#include "build_limits.h"
#include "engine/base/error.h"

#include "engine/base/threads.h"
#include "engine/scene/outside_wait.h"

namespace tarvo::engine {

HttpResponse HttpFetch(const HttpOptions& options, const std::stop_token& stop) {
    constexpr std::int64_t kLargest = settings::kMaxResponseSize;
    const auto tooLong = [&] {
        return Error(
            fmt::format("{} is longer than the {} bytes that a response held in memory may be",
                        options.url, kLargest));
    };
    try {
        Bytes body;
        const auto begin = [&](const HttpHead& head) {
            // Refuses an announced length before any memory is taken for it.
            if (head.contentLength > kLargest) throw tooLong();
            if (head.contentLength > 0) body.reserve(head.contentLength);
            return true;
        };
        const auto append = [&](ByteView more) {
            // Needed as well, because a response may come without a length.
            if (std::ssize(body) + std::ssize(more) > kLargest) throw tooLong();
            body.insert(body.end(), more.begin(), more.end());
        };
        HttpTransfer(options, {begin, append}, stop);
        return {.body = std::move(body)};
    } catch (const std::exception& failure) {
        // The partial body went with the try block, so a failure carries only its text.
        return {.error = failure.what()};
    }
}

HttpRequest::HttpRequest(HttpOptions options) {
    std::packaged_task<HttpResponse(std::stop_token)> task(
        [options = std::move(options)](std::stop_token stop) { return HttpFetch(options, stop); });
    // The future must be taken before the task is moved to the thread.
    response_ = task.get_future();
    thread_ = StartThread(std::move(task));
}

Routine HttpRequest::Finish(double deadline) const {
    OutsideWait wait;
    do {
        // Waits at least one frame, even for a request that is already done.
        co_await NextFrame{};
    } while (!IsDone(wait.Allowance()) && Time::Now() < deadline);
}

// With the default of zero this only polls. Not to be called after Take, which leaves the future
// without a state.
bool HttpRequest::IsDone(std::chrono::duration<double> within) const {
    return response_.wait_for(within) == std::future_status::ready;
}

}  // namespace tarvo::engine
