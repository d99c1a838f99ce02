/*
 * Runs one web transfer on the calling thread and hands the response to the receiver piece by
 * piece. Run alternates between letting libcurl work and sleeping until there is news, a stop or
 * the deadline. The C callbacks lead to Receive, which delivers the head once and then the body.
 * Exceptions thrown there are kept and rethrown by Conclude, after libcurl has returned.
 */
#include "engine/http/transfer.h"

#include <curl/curl.h>
#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <exception>

#include "build_settings.h"
#include "engine/base/c_handle.h"
#include "engine/base/error.h"
#include "engine/base/scope_exit.h"

namespace tarvo::engine {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kWebProtocols = "http,https";

bool IsSecure(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    return url.size() >= kScheme.size() &&
           std::ranges::equal(url.substr(0, kScheme.size()), kScheme,
                              [](char a, char b) { return std::tolower(a & 0xFF) == b; });
}
constexpr long kMostRedirects = 32;
constexpr long kReceiveBufferSize = 128 * 1024;
constexpr long kPartialContent = 206;

CURL* NewHandle() {
    // The static has the library set up once, even when several threads start their first request
    // together.
    static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
    return started == CURLE_OK ? curl_easy_init() : nullptr;
}

// -1 if there is none.
std::int64_t LeadingNumber(std::string_view text) {
    // On text that is not a number, from_chars leaves this -1 untouched.
    std::int64_t number = -1;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

// Of "bytes 1000-4999/5000".
std::int64_t StartOfRange(std::string_view contentRange) {
    constexpr std::string_view kUnit = "bytes ";
    return contentRange.starts_with(kUnit) ? LeadingNumber(contentRange.substr(kUnit.size())) : -1;
}

// Driven through the multi interface, the only one that another thread can wake.
class Exchange {
public:
    // The members are initialised in the order of their declaration, so NewHandle sets the library
    // up before the multi handle is made. Both references must outlive the object.
    Exchange(const HttpOptions& options, const HttpReceiver& receiver)
        : options_(options), receiver_(receiver), easy_(NewHandle()), multi_(curl_multi_init()) {
        if (!easy_ || !multi_) throw Error("cannot start a web request");
        Configure();
    }

    void Run(const std::stop_token& stop) {
        curl_multi_add_handle(multi_.get(), easy_.get());
        const ScopeExit detach([this] { curl_multi_remove_handle(multi_.get(), easy_.get()); });
        // Declared after `detach` and so destroyed first: no wake-up can arrive once the handles
        // are being taken apart.
        const std::stop_callback wake(stop, [this] { curl_multi_wakeup(multi_.get()); });

        // The first deadline allows for the wait until the response begins; each later piece sets
        // a new one in Receive.
        deadline_ = Clock::now() + options_.responseTimeout;
        while (Advance()) {
            // Looked at only while there is more to do, so a transfer that has just finished still
            // counts.
            if (stop.stop_requested()) throw Error("the request was stopped");
            AwaitPeer();
        }
        Conclude();
    }

private:
    template <class T>
    void Set(CURLoption option, T value) {
        const CURLcode result = curl_easy_setopt(easy_.get(), option, value);
        if (result != CURLE_OK) throw Error(curl_easy_strerror(result));
    }

    void Configure() {
        // The library takes a C string and would silently cut the address at the zero byte.
        if (options_.url.find('\0') != std::string::npos) throw Error("malformed web address");
        Set(CURLOPT_URL, options_.url.c_str());
        Set(CURLOPT_PROTOCOLS_STR, options_.allowFile ? "http,https,file" : kWebProtocols);
        // A test build may trust a certificate of its own, for a server on the loopback.
        if constexpr (settings::kTestHooks) {
            const char* const authority = std::getenv("TARVO_CA_FILE");
            if (authority && *authority) Set(CURLOPT_CAINFO, authority);
        }
        // Once on https, a redirect may not take the transfer off it.
        Set(CURLOPT_REDIR_PROTOCOLS_STR, IsSecure(options_.url) ? "https" : kWebProtocols);
        Set(CURLOPT_FOLLOWLOCATION, 1L);
        Set(CURLOPT_MAXREDIRS, kMostRedirects);
        // Keeps the library from using signals, which do not go with requests on several threads.
        Set(CURLOPT_NOSIGNAL, 1L);
        // A name lookup cannot be interrupted; this leaves it to end by itself.
        Set(CURLOPT_QUICK_EXIT, 1L);
        Set(CURLOPT_BUFFERSIZE, kReceiveBufferSize);
        // The library keeps the addresses of this buffer and of the object itself, so an Exchange
        // must stay where it was made.
        Set(CURLOPT_ERRORBUFFER, errorText_);
        Set(CURLOPT_WRITEFUNCTION, &Exchange::OnData);
        Set(CURLOPT_WRITEDATA, this);
        Set(CURLOPT_HEADERFUNCTION, &Exchange::OnHeaderLine);
        Set(CURLOPT_HEADERDATA, this);
        // The library does not copy the form: the options have to live until the transfer ends.
        if (options_.form) Set(CURLOPT_POSTFIELDS, options_.form->c_str());
        if (options_.lowSpeed > 0) {
            Set(CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(options_.lowSpeed));
            Set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(options_.lowSpeedTime.count()));
        }
        if (options_.rangeStart > 0) {
            // The temporary string is enough here, as the library copies this one. A start of 1000
            // asks for "1000-", all from that byte on.
            Set(CURLOPT_RANGE, fmt::format("{}-", options_.rangeStart).c_str());
        }
    }

    // Gives whether there is more to do.
    bool Advance() {
        int running = 0;
        const CURLMcode result = curl_multi_perform(multi_.get(), &running);
        if (result != CURLM_OK) throw Error(curl_multi_strerror(result));
        return running > 0;
    }

    void AwaitPeer() {
        // Rounded up, so that a remaining 0.4 ms waits for 1 ms and does not count as a timeout.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now());
        if (left.count() <= 0) throw Error("the request timed out");
        const auto wait = std::min(left, std::chrono::milliseconds(1000));
        curl_multi_poll(multi_.get(), nullptr, 0, static_cast<int>(wait.count()), nullptr);
    }

    void Conclude() {
        // Asked first, because the library itself knows only that a callback refused its data.
        if (failure_) std::rethrow_exception(failure_);
        // A receiver that declines also ends the transfer with a write error, but that is a normal
        // end.
        if (declined_) return;
        int queued = 0;
        const CURLcode result = curl_multi_info_read(multi_.get(), &queued)->data.result;
        // The buffer has the more exact reason, but may be empty.
        if (result != CURLE_OK) throw Error(*errorText_ ? errorText_ : curl_easy_strerror(result));
        // For a response that ended without a call to Receive, such as an empty file: the receiver
        // still gets its head.
        DeliverHead();
    }

    long Status() const {
        long status = 0;
        curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

    static bool IsSuccess(long status) { return status >= 200 && status <= 299; }

    void DeliverHead() {
        // Several paths lead here, and the exchange lets only the first one through.
        if (std::exchange(hasHead_, true)) return;
        const long status = Status();
        // A file has no status.
        if (status != 0 && !IsSuccess(status)) throw Error(fmt::format("HTTP status {}", status));

        HttpHead head;
        head.contentLength = LeadingNumber(Header("Content-Length"));
        // A server that ignores the range answers 200, and the field then keeps its default.
        if (status == kPartialContent) head.rangeStart = StartOfRange(Header("Content-Range"));
        declined_ = receiver_.head && !receiver_.head(head);
    }

    std::string_view Header(const char* name) const {
        curl_header* header = nullptr;
        // The -1 asks for the last response's header, so after a redirect the final answer counts.
        const auto found = curl_easy_header(easy_.get(), name, 0, CURLH_HEADER, -1, &header);
        return found == CURLHE_OK ? header->value : "";
    }

    // Exceptions must not cross the C library: they wait in `failure_`.
    std::size_t Receive(ByteView bytes, std::size_t handled) {
        try {
            DeliverHead();
            if (!declined_ && !bytes.empty()) receiver_.body(bytes);
        } catch (...) {
            failure_ = std::current_exception();
        }
        // Each piece renews the deadline, so a long download may go on as long as data keeps
        // coming.
        deadline_ = Clock::now() + options_.readTimeout;
        // Any count other than the one received makes the library end the transfer.
        return failure_ || declined_ ? CURL_WRITEFUNC_ERROR : handled;
    }

    static std::size_t OnData(char* data, std::size_t, std::size_t size, void* self) {
        return static_cast<Exchange*>(self)->Receive(AsBytes({data, size}), size);
    }

    // A successful response has begun at the end of its headers, even if its body then stalls.
    static std::size_t OnHeaderLine(char* data, std::size_t, std::size_t size, void* self) {
        auto& exchange = *static_cast<Exchange*>(self);
        // The library passes header lines one at a time; the bare line break is the last. A
        // redirect's headers end the same way, so the status is checked too.
        const bool endsHeaders = std::string_view(data, size) == "\r\n";
        return endsHeaders && IsSuccess(exchange.Status()) ? exchange.Receive({}, size) : size;
    }

    const HttpOptions& options_;
    const HttpReceiver& receiver_;
    char errorText_[CURL_ERROR_SIZE] = "";
    CHandle<CURL, curl_easy_cleanup> easy_;
    CHandle<CURLM, curl_multi_cleanup> multi_;
    Clock::time_point deadline_;
    std::exception_ptr failure_;
    bool hasHead_ = false;
    bool declined_ = false;
};

}  // namespace

void HttpTransfer(const HttpOptions& options, const HttpReceiver& receiver,
                  const std::stop_token& stop) {
    // The temporary lives until Run returns or throws, and its handles are released either way.
    Exchange(options, receiver).Run(stop);
}

}  // namespace tarvo::engine
