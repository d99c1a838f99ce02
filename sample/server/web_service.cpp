/*
 * Answers two routes over HTTP, update files and signed tracking events, and keeps a journal of
 * what happened. The constructor sets the routes, binds the port and starts the listening thread,
 * in that order, so a port that cannot be had is an exception for the caller. Requests are handled
 * on the HTTP library's threads, so the journal has a mutex and the resumed flag is atomic, while
 * the settings stay as they are once listening begins.
 */
#include "sample/server/web_service.h"

#include <fmt/format.h>
#include <httplib.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/base/files.h"
#include "engine/base/threads.h"
#include "framework/core/prelude.h"

namespace tarvo::sample {
namespace {

constexpr const char* kAddress = "127.0.0.1";

// The key, then the values in the order of their names.
std::string SignatureOf(const httplib::Params& fields, std::string text) {
    // Params is a sorted multimap, so the order in which the client sent the fields does not
    // matter. With the key "k" and the fields b=2, a=1 and sig, the text hashed is "k12".
    for (const auto& [name, value] : fields) {
        if (name != "sig") text += value;
    }
    std::array<std::uint8_t, 16> digest{};
    EVP_Digest(text.data(), text.size(), digest.data(), nullptr, EVP_md5(), nullptr);
    // Lower-case hex, 32 characters. Track compares the text exactly, so upper-case digits do not
    // match.
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

// Breaks the connection when it gets to `end` and more is wanted.
httplib::ContentProvider FileContent(const std::string& path, std::size_t end) {
    // The stream is shared because a ContentProvider must be copyable and an ifstream is not.
    return [file = std::make_shared<std::ifstream>(path, std::ios::binary), end](
               std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        // Returning false makes the library drop the connection. For a whole file `end` is its
        // size, and the library asks for nothing beyond that.
        if (offset >= end) return false;
        std::array<char, 64 * 1024> chunk;
        // One call sends 64 KiB at most and never goes past `end`: at offset 65536 with an end of
        // 100000, 34464 bytes are left.
        const std::size_t count = std::min({chunk.size(), length, end - offset});
        file->seekg(static_cast<std::streamoff>(offset));
        return file->read(chunk.data(), static_cast<std::streamsize>(count)) &&
               sink.write(chunk.data(), count);
    };
}

}  // namespace

struct WebService::State {
    void ServeFile(const httplib::Request& request, httplib::Response& response) {
        const std::string name = request.matches[1];
        const std::string path = JoinPath(settings.updateFolder, name);
        // The route's pattern lets slashes through, so the name is checked before the disk is
        // asked for it.
        if (settings.updateFolder.empty() || !IsPlainFileName(name) || !FileExists(path)) {
            response.status = 404;
            return;
        }
        const std::size_t size = std::filesystem::file_size(path);
        // A range that gives only a length from the end has -1 here, and so does not count as
        // resuming.
        const std::int64_t start = request.ranges.empty() ? 0 : request.ranges.front().first;
        // For a file of 1000 bytes, 999 is the last offset that can be served. The comparison is
        // right for a signed and an unsigned number.
        if (start > 0 && std::cmp_greater_equal(start, size)) {
            response.status = 416;
            return;
        }
        if (start > 0) Note(fmt::format("resumed {} at {}", name, start));
        // Set before isCut is worked out, so the very request that resumes gets the rest of the
        // file.
        if (start > 0 && name == settings.cutFile) hasResumed = true;
        const bool isCut = name == settings.cutFile && !hasResumed;
        if (size == 0) return;
        // The full size is announced even for a cut file, so the client can tell that the transfer
        // broke off.
        response.set_content_provider(size, "application/octet-stream",
                                      FileContent(path, isCut ? size / 2 : size));
    }

    void Track(const httplib::Request& request, httplib::Response& response) {
        // A missing "sig" reads as an empty string, which equals no digest, so an unsigned event
        // gets 403.
        const bool isSigned =
            request.get_param_value("sig") == SignatureOf(request.params, settings.clientKey);
        Note(isSigned ? "tracked " + request.get_param_value("event_id") : "bad signature");
        response.status = isSigned ? 200 : 403;
        response.set_content(isSigned ? R"({"code":0})" : R"({"code":1})", "application/json");
    }

    void Note(std::string line) {
        Log::Message(line);
        const std::lock_guard lock(mutex);
        journal.push_back(std::move(line));
    }

    WebSettings settings;
    std::atomic<bool> hasResumed = false;
    std::mutex mutex;
    std::vector<std::string> journal;
    httplib::Server server;
    // Last, so that it is joined before the server and the journal that it uses are destroyed.
    std::jthread thread;
};

WebService::WebService(WebSettings settings) : state_(std::make_unique<State>()) {
    State& state = *state_;
    state.settings = std::move(settings);
    state.server.Get("/update/(.+)", std::bind_front(&State::ServeFile, &state))
        .Post("/api/stat/prelogin", std::bind_front(&State::Track, &state));

    // A reference into the settings, so a port that the system picks is what Port() and Url()
    // report.
    int& port = state.settings.port;
    const bool isBound = port == 0 ? (port = state.server.bind_to_any_port(kAddress)) > 0
                                   : state.server.bind_to_port(kAddress, port);
    if (!isBound) throw Error(fmt::format("cannot listen on {}:{}", kAddress, port));
    state.thread = engine::StartThread([&state] { state.server.listen_after_bind(); });
    // A server that is not running yet would miss its stop.
    while (!state.server.is_running()) std::this_thread::yield();
}

// Makes listen_after_bind return, without which the join in State's destruction would wait for
// ever.
WebService::~WebService() { state_->server.stop(); }

int WebService::Port() const { return state_->settings.port; }

std::string WebService::Url() const { return fmt::format("http://{}:{}", kAddress, Port()); }

std::vector<std::string> WebService::Journal() const {
    const std::lock_guard lock(state_->mutex);
    // A copy made under the lock, which later requests do not change.
    return state_->journal;
}

}  // namespace tarvo::sample
