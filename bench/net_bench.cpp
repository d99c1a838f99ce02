/*
 * Holds the link's cipher against a plain loop with the same keystream, and the resumable download
 * against bare libcurl. Both ciphers run through one template, and both downloads fetch the same
 * kind of file from a local server, so that only the code under test differs. The resumable one
 * must also keep its memory growth small.
 */
#include <curl/curl.h>
#include <sys/resource.h>

#include <filesystem>

#include "bench/goal.h"
#include "engine/base/c_handle.h"
#include "engine/scene/frame.h"
#include "framework/net/http_break_point_loader.h"
#include "framework/net/pike.h"
#include "sample/server/web_service.h"
#include "tests/support/fixture.h"

namespace tarvo {
namespace {

// The same keystream, a word at a time, as one would first write it.
void EncipherPlainly(Pike::Ctx& ctx, std::span<std::uint8_t> bytes) {
    auto& generators = ctx.addikey;
    // Takes four bytes at a time, so the length must be a multiple of 4.
    for (std::size_t at = 0; at < bytes.size(); at += 4) {
        // At least two of the three generators agree with the majority and step. With carries 1,
        // 0, 1 the second one rests, and its last word is mixed in again.
        const int majority = generators[0].carry + generators[1].carry + generators[2].carry >= 2;
        std::uint32_t word = 0;
        for (Pike::AddiKey& g : generators) {
            if (g.carry == majority) {
                g.index = (g.index + 1) & 63;
                // The mask wraps a negative position round the ring of 64: index 3 less 10 is -7,
                // which becomes 57.
                const std::uint32_t a = g.buffer[(g.index - g.dis2) & 63];
                g.buffer[g.index] = a + g.buffer[(g.index - g.dis1) & 63];
                // An unsigned sum is smaller than its addend just when it has overflowed.
                g.carry = g.buffer[g.index] < a;
            }
            word ^= g.buffer[g.index];
        }
        // The lowest byte of the word goes first.
        for (int i = 0; i < 4; ++i) bytes[at + i] ^= static_cast<std::uint8_t>(word >> 8 * i);
    }
}

template <auto Encipher>
void EncipherMebibyte(benchmark::State& state) {
    Pike::Ctx ctx;
    Pike::ctx_init(1, ctx);
    Bytes bytes(1 << 20);
    for (auto _ : state) {
        Encipher(ctx, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}

struct LargeFile {
    // Extends an empty file to its size without writing any data.
    LargeFile() { std::filesystem::resize_file(folder.Write("large", ""), 256 << 20); }

    // Stays first: the server and the target path are built from it, and it is destroyed after the
    // server.
    TempFolder folder;
    sample::WebService server{{.updateFolder = folder.Path()}};
    std::string url = server.Url() + "/update/large";
    std::string target = folder.Path("copy");
};

double PeakMebibytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

void DownloadResumably(benchmark::State& state) {
    const LargeFile file;
    auto& loader = SceneObject::Create("download").AddComponent<HTTPBreakPointLoader>();
    loader.url = file.url;
    loader.to = file.target;
    bool isDone = false;
    loader.suc = [&] { isDone = true; };
    loader.Init();
    // The peak never falls, so the difference is what the downloads added to it.
    const double before = PeakMebibytes();
    for (auto _ : state) {
        loader.BeginLoad();
        while (!std::exchange(isDone, false)) Frame::Run();
        // Each iteration has to fetch the whole file, not find it already there.
        std::filesystem::remove(file.target);
    }
    LimitCounter(state, "MiB of memory", PeakMebibytes() - before, 8);
    Scene::Clear();
}

void DownloadWithBareCurl(benchmark::State& state) {
    const LargeFile file;
    for (auto _ : state) {
        const CHandle<CURL, curl_easy_cleanup> curl(curl_easy_init());
        const CHandle<std::FILE, std::fclose> out(std::fopen(file.target.c_str(), "wb"));
        curl_easy_setopt(curl.get(), CURLOPT_URL, file.url.c_str());
        // With no write callback set, libcurl writes to this FILE with fwrite.
        curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, out.get());
        if (curl_easy_perform(curl.get()) != CURLE_OK) state.SkipWithError("the download failed");
        std::filesystem::remove(file.target);
    }
}

// The cipher's limit of 1 means that it may not be slower than the plain loop.
const Goals kGoals{{.name = "Enciphering 1 MiB for the link",
                    .measured = &EncipherMebibyte<&Pike::ctx_encode>,
                    .baseline = &EncipherMebibyte<&EncipherPlainly>,
                    .against = "a plain word-by-word loop",
                    .atMost = 1},
                   {.name = "A resumable download of 256 MiB on loopback",
                    .measured = &DownloadResumably,
                    .baseline = &DownloadWithBareCurl,
                    .against = "bare libcurl writing to a file",
                    .atMost = 1.25}};

}  // namespace
}  // namespace tarvo
