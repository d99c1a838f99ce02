// One HTTP exchange, run on the calling thread. Certificates are verified, and both the request and
// its redirects keep to http and https.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>

#include "engine/base/bytes.h"
#include "engine/base/callback.h"

namespace tarvo::engine {

struct HttpOptions {
    std::string url;
    // Makes the request a POST of this URL-encoded form.
    std::optional<std::string> form;
    // Above 0, asks for the bytes from here to the end.
    std::int64_t rangeStart = 0;
    // Lets `url` itself, never a redirect, be a file:// address.
    bool allowFile = false;

    // How long the response may take to begin, and to go on once it has. Both are real time.
    std::chrono::milliseconds responseTimeout = std::chrono::seconds(60);
    std::chrono::milliseconds readTimeout = std::chrono::seconds(60);
    // A body that comes slower than `lowSpeed` bytes a second for `lowSpeedTime` has failed, though
    // each byte keeps the read time-out at bay. 0 lets it trickle.
    std::int64_t lowSpeed = 0;
    std::chrono::seconds lowSpeedTime{0};
};

struct HttpHead {
    // Of the body; -1 if the server does not say.
    std::int64_t contentLength = -1;
    // Where the body begins in the whole resource: 0 unless the response is a range, and -1 for a
    // range that does not say.
    std::int64_t rangeStart = 0;
};

// Hears of successful responses only. What a callback throws ends the transfer and is passed on.
struct HttpReceiver {
    // Once, before the body; gives whether the body is wanted.
    Callback<bool(const HttpHead&)> head;
    Action<ByteView> body;
};

// An Error for whatever keeps the response from arriving whole, a status outside 200-299 and a
// requested stop included. A stop takes effect at once.
void HttpTransfer(const HttpOptions& options, const HttpReceiver& receiver,
                  const std::stop_token& stop = {});

}  // namespace tarvo::engine
