/*
 * Sends requests through HTTPLoader to lists of hosts and checks the one report that comes back. A
 * call takes the hosts, a path and two Lua callbacks, which write to the global `seen`; Outcome
 * makes the call, runs frames until `seen` is filled and returns its text. The logged errors and
 * the server's record of requests show how many attempts were made.
 */
#include "framework/net/http_loader.h"

#include "engine/base/files.h"
#include "framework/core/weak_network.h"
#include "tests/support/fixture.h"
#include "tests/support/labels.h"
#include "tests/support/web_server.h"

namespace tarvo {
namespace {

using testing::Each;
using testing::Pair;
using testing::SizeIs;

const TestLabel kHttpLoaderThreadedStartsThreads("HttpLoaderThreaded", kStartsThreads);

class HttpLoaderThreaded : public EngineTest {
protected:
    HttpLoaderThreaded() {
        Lua("host = '" + server.Url() + R"('
            function ok(result) seen = seen .. "ok " .. tostring(result or "") end
            function failed() seen = seen .. "failed" end)");
    }
    // Some tests shorten the time-out and make the network weak; the next finds both as they were.
    ~HttpLoaderThreaded() override {
        HTTPLoader::timeout = keptTimeout_;
        isSimualteWeakNet = keptWeakNet_;
    }

    std::string Outcome(const std::string& call) {
        Lua("seen = '' HTTPLoader." + call);
        // `ok` adds text even without a result, so a non-empty `seen` marks a report. The ten
        // seconds after it would let a second one show.
        EXPECT_TRUE(RunUntil([&] { return Eval("seen") != ""; }));
        RunSeconds(10);
        return Eval("seen");
    }

    WebServer server;

private:
    const int keptTimeout_ = HTTPLoader::timeout;
    const bool keptWeakNet_ = isSimualteWeakNet;
};

TEST_F(HttpLoaderThreaded, GivesEachHostItsAttemptsAndReportsOnce) {
    server.Serve("/b/api", {.body = "text"});
    EXPECT_EQ(Outcome("LoadString({host .. '/a', host .. '/b/'}, '/api', {k = 'a&b 背', n = 5}, "
                      "ok, failed)"),
              "ok text");
    // `/a/api` is not served and is tried three times before the next host has its turn. `/b/` and
    // `/api` are joined with a single slash.
    EXPECT_THAT(TakeErrors(), AllOf(SizeIs(3), Each(HasSubstr(" | " + server.Url("/a/api")))));
    EXPECT_EQ(server.Requests().back().method, "POST");
    EXPECT_THAT(server.Requests().back().fields, ElementsAre(Pair("k", "a&b 背"), Pair("n", "5")));

    // With no path, the host is the whole address.
    EXPECT_EQ(Outcome("LoadBytes({host .. '/b/api'}, nil, ok, failed)"), "ok text");
    EXPECT_EQ(Outcome("LoadBytes({'" + RefusingUrl() + "'}, 'x', ok, failed)"), "failed");
    EXPECT_THAT(TakeErrors(), SizeIs(3));
    // With no host there is nothing to wait for: `failed` runs before LoadBytes returns, as the
    // assert in the same chunk requires.
    Lua("seen = '' HTTPLoader.LoadBytes({}, 'x', ok, failed) assert(seen == 'failed')");
}

TEST_F(HttpLoaderThreaded, AHostThatTakesTooLongIsGivenUpForTheNext) {
    server.Serve("/slow/x", {.stalls = true});
    server.Serve("/quick/x", {.body = "quick"});
    HTTPLoader::timeout = 100;
    EXPECT_EQ(Outcome("LoadBytes({host .. '/slow', host .. '/quick'}, 'x', ok, failed)"),
              "ok quick");
    // One request for each host: the one that timed out is not tried again, unlike `/a` above.
    EXPECT_THAT(server.Requests(), SizeIs(2));

    HTTPLoader::timeout = 1;
    isSimualteWeakNet = true;
    // The server does answer this path, so the failure comes from the weak network and the short
    // time-out.
    EXPECT_EQ(Outcome("LoadBytes({host}, 'quick/x', ok, failed)"), "failed");
}

TEST_F(HttpLoaderThreaded, SavesWholeFilesAndOpensWholeBundles) {
    const Bytes zip = WriteZip({{"note.txt", ToBytes("inside")}});
    server.Serve("/bundle", {.body = std::string(AsText(zip))});
    server.Serve("/text", {.body = "text"});
    const std::string target = temp.Path("new/folder/file");
    EXPECT_EQ(Outcome("DownloadTo({host}, 'text', '" + target + "', ok, failed)"), "ok ");
    EXPECT_EQ(Outcome("DownloadTo({host}, 'gone', '" + target + "', ok, failed)"), "failed");
    // The failed download left the earlier file whole.
    EXPECT_EQ(ReadTextFile(target), "text");
    // `target` is a file, so no folder can be made there. The failure lies in saving, and is
    // logged as a warning.
    EXPECT_EQ(Outcome("DownloadTo({host}, 'text', '" + target + "/x', ok, failed)"), "failed");
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr(" | " + server.Url("/text"))));
    // Drops the errors about `gone`, which would otherwise join the one expected below.
    TakeErrors();

    EXPECT_EQ(Outcome("LoadAssetBundle({host}, 'bundle', function(b) ok(b:Contains('note')) end)"),
              "ok true");
    EXPECT_EQ(Outcome("LoadAssetBundle({host}, 'text', ok, failed)"), "failed");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("not a zip")));
}

}  // namespace
}  // namespace tarvo
