/*
 * Runs a resumable download against a local web server that can fail, stall, trickle, ignore
 * ranges or misstate a size. Init asks the server for the size, BeginLoad fetches into a file
 * ending in `.tmp` on a thread of its own, and the finished file then takes its final name. The
 * callbacks write to the Lua global `seen`, where `1/5 done` means one retry and then success.
 * Tests compare that text, the logged errors and the ranges that the server was asked for.
 */
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/base/files.h"
#include "engine/base/scope_exit.h"
#include "engine/input/input.h"
#include "framework/assets/app_config.h"
#include "framework/net/http_break_point_loader.h"
#include "sample/server/web_service.h"
#include "tests/support/fixture.h"
#include "tests/support/labels.h"
#include "tests/support/small_disk.h"
#include "tests/support/web_server.h"

namespace tarvo {
namespace {

using testing::Each;
using testing::SizeIs;
using testing::StartsWith;

// The label names the suite as text, so renaming the class means changing this too.
const TestLabel kDownloadThreadedStartsThreads("DownloadThreaded", kStartsThreads);

class DownloadThreaded : public EngineTest {
protected:
    DownloadThreaded() {
        // The members declared below are set up before this body runs, so the server, the content
        // and the loader can be used here.
        server.Serve("/file", {.body = content});
        loader.url = server.Url("/file");
        loader.to = temp.Path("out/file");
        SetGlobal("loader", loader);
        Lua(R"(
            seen = ""
            loader.suc = function() seen = seen .. "done" end
            loader.err = function() seen = seen .. "failed" end
            loader.retryEvent = function(n, limit) seen = seen .. n .. "/" .. limit .. " " end
            loader.progress = function(fraction) last = fraction end)");
    }

    ~DownloadThreaded() override { ResumableDownload::speedFloor = keptFloor; }

    std::string Outcome() {
        // A retry adds digits and a slash; letters come with `done` or `failed`, so the first
        // letter marks the end.
        EXPECT_TRUE(RunUntil([&] { return Eval("seen:find('%a') ~= nil") == "true"; }));
        // Gives a second callback time to show up in `seen`.
        RunSeconds(2);
        const std::string seen = Eval("seen");
        Lua("seen = ''");
        return seen;
    }

    std::string Download() {
        Lua("loader:Init(); assert(not loader:CheckFinish()); loader:BeginLoad()");
        return Outcome();
    }

    // Waits for the download's thread, for a minute at most.
    static bool Await(const std::function<bool()>& isDone) {
        // Measured on the real clock, as no frame runs while this loop waits.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!isDone()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::yield();
        }
        return true;
    }

    // Leaves an attempt waiting for an answer that never comes.
    void BeginStalled() {
        // Init comes first so that its size request gets a normal answer; the stall then meets the
        // second request, made by BeginLoad. Once that has arrived, the good answer is put back
        // for the retry. A failed ASSERT leaves this helper but not the test that called it.
        loader.Init();
        server.Serve("/file", {.stalls = true});
        loader.BeginLoad();
        ASSERT_TRUE(Await([&] { return server.Requests().size() >= 2; }));
        server.Serve("/file", {.body = content});
    }

    // Two runs of different letters, so that resuming at a wrong place changes the text or its
    // length.
    const std::string content = std::string(1000, 'a') + std::string(4000, 'b');
    // Some tests lower it, and the next test finds it as it was.
    const ResumableDownload::SpeedFloor keptFloor = ResumableDownload::speedFloor;
    WebServer server;
    HTTPBreakPointLoader& loader =
        SceneObject::Create("download").AddComponent<HTTPBreakPointLoader>();
};

TEST_F(DownloadThreaded, ResumesWhereItCanAndStartsAgainWhereItCannot) {
    // The 1000 bytes held are continued. With `stale`, the server either sends the whole file
    // despite the range, which is taken from its start, or begins at 3 instead of 5, which leads
    // to a new request without a range. A partial file of 6000 bytes is longer than the 5000
    // expected and is given up without asking for a range.
    const struct {
        std::string held;
        WebAnswer answer;
        const char* lastRange;
    } cases[] = {
        {content.substr(0, 1000), {.body = content}, "bytes=1000-"},
        {"stale", {.body = content, .ignoresRange = true}, "bytes=5-"},
        {"stale", {.body = content, .rangeStart = 3}, ""},
        {std::string(6000, 'x'), {.body = content}, ""},
    };
    for (const auto& each : cases) {
        temp.Write("out/file.tmp", each.held);
        server.Serve("/file", each.answer);
        EXPECT_EQ(Download(), "done");
        EXPECT_EQ(ReadTextFile(loader.to), content);
        EXPECT_EQ(server.Requests().back().range, each.lastRange);
        EXPECT_FALSE(FileExists(loader.to + ".tmp"));
        // Left in place, the finished file would count as done in the next case, and Download
        // asserts that it does not.
        std::filesystem::remove(loader.to);
    }
}

TEST_F(DownloadThreaded, ACompleteTemporaryFileNeedsNoRequest) {
    temp.Write("out/file.tmp", content);
    Lua("loader:Init(); loader:BeginLoad()");
    EXPECT_EQ(Outcome(), "done");
    // The one request is Init's, for the size.
    EXPECT_THAT(server.Requests(), SizeIs(1));

    std::filesystem::rename(loader.to, loader.to + ".tmp");
    // CheckFinish itself gives the full partial file its final name, without BeginLoad.
    Lua("loader:Init(); assert(loader.curSize == 5000 and loader:CheckFinish())");
    EXPECT_EQ(ReadTextFile(loader.to), content);
}

TEST_F(DownloadThreaded, ADownloadOfUnknownSizeCompletes) {
    // failsFirst counts requests, and the first is Init's: one failure costs the size but no
    // retry, while two also cost the first attempt, hence `1/5`. A chunked answer states no
    // length. The size is known in the end, whichever way the download went.
    const struct {
        WebAnswer answer;
        const char* outcome;
        std::size_t errors;
    } cases[] = {
        {{.body = content, .failsFirst = 1}, "done", 1},
        {{.body = content, .failsFirst = 2}, "1/5 done", 2},
        {{.body = content, .chunked = true}, "done", 0},
        {{.body = content, .failsFirst = 1, .chunked = true}, "done", 1},
    };
    for (const auto& each : cases) {
        server.Serve("/file", each.answer);
        EXPECT_EQ(Download(), each.outcome);
        EXPECT_EQ(ReadTextFile(loader.to), content);
        EXPECT_EQ(loader.totalSize, 5000);
        EXPECT_THAT(TakeErrors(), AllOf(SizeIs(each.errors), Each(HasSubstr("500"))));
        std::filesystem::remove(loader.to);
    }
}

TEST_F(DownloadThreaded, AFileOfTheWrongSizeIsNotTakenAsFinished) {
    // Five bytes at the final name, where the server states 5000: CheckFinish, which Download
    // asserts to be false, must not accept them.
    temp.Write("out/file", "stale");
    EXPECT_EQ(Download(), "done");
    EXPECT_EQ(ReadTextFile(loader.to), content);
}

TEST_F(DownloadThreaded, ADownloadStopsWhereItOutgrowsItsManifest) {
    const auto manifest = [](int size) {
        auto config = std::make_shared<AppConfig>();
        config->depends->abs = {"file"};
        config->depends->md5 = {std::to_string(size)};
        config->depends->sizes = {size};
        config->depends->info = {std::make_shared<AppConfigABDependsItem>()};
        return config;
    };
    // The comparison is what lists `file` with 1000 bytes; the loader then holds the download to
    // that size.
    manifest(0)->Compare(*manifest(1000));
    // The sizes are listed for the whole process, and the next test downloads the same name.
    const ScopeExit unlist([&] { manifest(0)->Compare(AppConfig()); });
    // A stated length of 5000 can be refused before anything is saved. A chunked answer states
    // none, so it has to be stopped on the way, once it passes 1000.
    const struct {
        WebAnswer answer;
        std::int64_t largestTemporaryFile;
    } cases[] = {
        {{.body = content}, 0},
        {{.body = content, .chunked = true}, 1000},
        {{.madeUpSize = std::int64_t{1} << 30}, 0},
    };
    for (const auto& each : cases) {
        server.Serve("/file", each.answer);
        std::int64_t largest = 0;
        loader.progress = [&](float) { largest = std::max(largest, loader.curSize.load()); };
        EXPECT_EQ(Download(), "1/5 2/5 3/5 4/5 5/5 failed");
        // Allows 16384 bytes of slack; the 1 << 30 = 1073741824 bytes offered by the last case
        // would go far beyond it.
        EXPECT_LE(largest, each.largestTemporaryFile + 16384);
        EXPECT_FALSE(FileExists(loader.to));
        // Six errors: the first attempt and five retries.
        EXPECT_THAT(TakeErrors(),
                    AllOf(SizeIs(6), Each(HasSubstr("longer than the 1000 bytes that its manifest "
                                                    "gives"))));
    }
}

TEST_F(DownloadThreaded, ACutTransferIsResumedASecondLater) {
    temp.Write("update/file", content);
    const sample::WebService service({.updateFolder = temp.Path("update"), .cutFile = "file"});
    loader.url = service.Url() + "/update/file";
    std::vector<float> fractions;
    loader.progress = [&](float fraction) { fractions.push_back(fraction); };
    EXPECT_EQ(Download(), "1/5 done");
    // Progress goes on being reported during the one-second wait, about 64 frames, and stands at
    // 2500 / 5000 = 0.5, which a float holds exactly.
    EXPECT_GE(std::ranges::count(fractions, 0.5f), 63);
    EXPECT_EQ(ReadTextFile(loader.to), content);
    EXPECT_THAT(service.Journal(), ElementsAre("resumed file at 2500"));
    EXPECT_THAT(TakeErrors(), ElementsAre(StartsWith("下载出错：")));
}

TEST_F(DownloadThreaded, ATrickleUnderTheSpeedFloorFailsAndIsResumedASecondLater) {
    ResumableDownload::speedFloor = {.bytesPerSecond = 1024, .time = std::chrono::seconds(1)};
    server.Serve("/file", {.body = content, .tricklesEvery = std::chrono::milliseconds(20)});
    // Not done through Download, because the answer must change while the attempt is under way. At
    // least three bytes are held by then, so the retry has to ask for a range that does not begin
    // at 0.
    Lua("loader:Init(); loader:BeginLoad()");
    ASSERT_TRUE(Await([&] { return loader.curSize >= 3; }));
    server.Serve("/file", {.body = content});
    EXPECT_EQ(Outcome(), "1/5 done");
    EXPECT_EQ(ReadTextFile(loader.to), content);
    EXPECT_THAT(server.Requests().back().range,
                AllOf(StartsWith("bytes="), testing::Not(StartsWith("bytes=0"))));
    EXPECT_THAT(TakeErrors(), ElementsAre(AllOf(StartsWith("下载出错："), HasSubstr("too slow"))));
}

TEST_F(DownloadThreaded, AnErrorPageIsNeitherTheSizeNorTheContent) {
    loader.url = server.Url("/gone");
    EXPECT_EQ(Download(), "1/5 2/5 3/5 4/5 5/5 failed");
    EXPECT_EQ(loader.totalSize, -1);
    EXPECT_FALSE(FileExists(loader.to) || FileExists(loader.to + ".tmp"));
    // Seven errors: the size request, the first attempt and five retries.
    EXPECT_THAT(TakeErrors(), AllOf(SizeIs(7), Each(HasSubstr("404"))));
}

TEST_F(DownloadThreaded, AFullDiskIsAFailure) {
    // The content has 5000 bytes and the disk 4096, so no attempt can finish. The size request
    // needs no disk, which leaves six errors.
    const SmallDisk disk(temp.Path("out"), 4096);
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_THAT(Download(), testing::EndsWith("failed"));
    EXPECT_THAT(TakeErrors(), AllOf(SizeIs(6), Each(HasSubstr("No space left"))));
}

// A link planted at the partial file's name, to a file elsewhere, or to a file that is full.
TEST_F(DownloadThreaded, ALinkAtThePartialFileIsReplacedAndNeverWrittenThrough) {
    const std::string outside = temp.Write("outside", "not to be written");
    // Linux refuses a write to `/dev/full` as it would on a full disk, so a `done` there shows
    // that the link was replaced.
    for (const std::string& target : {outside, std::string("/dev/full")}) {
        CreateFolderOf(loader.to);
        // The file finished in the first round must not be found in the second. On a missing file
        // this does nothing.
        std::filesystem::remove(loader.to);
        std::filesystem::create_symlink(target, loader.to + ".tmp");
        EXPECT_EQ(Download(), "done") << target;
        EXPECT_EQ(ReadTextFile(loader.to), content) << target;
        EXPECT_FALSE(std::filesystem::is_symlink(loader.to)) << target;
    }
    EXPECT_EQ(ReadTextFile(outside), "not to be written");
}

TEST_F(DownloadThreaded, DeactivatingStopsTheAttemptButNeverLosesTheRetry) {
    BeginStalled();
    // Going inactive ends the stalled attempt, and its retry is announced after the object is
    // active again. The second time, the object goes inactive with that retry pending: five
    // seconds pass without a file, and activation brings the retry back.
    loader.GetSceneObject().SetActive(false);
    loader.GetSceneObject().SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return Eval("seen") == "1/5 "; }));
    loader.GetSceneObject().SetActive(false);
    RunSeconds(5);
    EXPECT_FALSE(FileExists(loader.to));
    loader.GetSceneObject().SetActive(true);
    EXPECT_EQ(Outcome(), "1/5 done");
}

TEST_F(DownloadThreaded, F12BreaksTheAttemptWhichIsThenRetried) {
    BeginStalled();
    // Without the key the attempt would go on waiting; breaking it counts as a failure, and the
    // retry meets the good answer.
    Input::PostKey(Key::F12, true);
    EXPECT_EQ(Outcome(), "1/5 done");
}

TEST_F(DownloadThreaded, TheSuccessCallbackMayBeginTheNextFile) {
    Lua(R"(
        local finish = loader.suc
        loader.suc = function()
            loader.to, loader.suc = loader.to .. "2", finish
            loader:Init(); loader:BeginLoad()
        end)");
    // The replaced callback adds nothing to `seen`, so this one `done` belongs to the second file.
    // Init and BeginLoad run inside the callback, so the loader must be finished with the first
    // file before it calls.
    EXPECT_EQ(Download(), "done");
    EXPECT_EQ(ReadTextFile(temp.Path("out/file2")), content);
}

}  // namespace
}  // namespace tarvo
