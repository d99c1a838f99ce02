/*
 * Sends requests to a small web server run by the fixture and checks what comes back: content, or
 * an error text with no body. HttpFetch returns the response directly, while HttpRequest is an
 * object that a routine can wait for and that can be dropped half way. Each test first tells the
 * server what to serve at a path.
 */
#include "engine/http/request.h"

#include "framework/core/markers.h"
#include "tests/support/fixture.h"
#include "tests/support/labels.h"
#include "tests/support/web_server.h"

namespace tarvo {
namespace {

using namespace std::chrono_literals;

const TestLabel kHttpThreadedStartsThreads("HttpThreaded", kStartsThreads);

class HttpThreaded : public EngineTest {
protected:
    // The url is taken by value because the routine outlives the call that started it. The
    // response is a reference, so the caller's object has to live until the routine ends.
    static Routine Get(std::string url, HttpResponse& response) {
        HttpRequest request({.url = url});
        co_await request.Finish();
        response = request.Take();
    }

    WebServer server;
};

TEST_F(HttpThreaded, FollowsRedirectsAndNeverTakesAnErrorPageForContent) {
    server.Serve("/old", {.status = 302, .body = "moved", .location = "/new"});
    server.Serve("/new", {.body = "content"});
    EXPECT_EQ(AsText(HttpFetch({.url = server.Url("/old")}).body), "content");

    const HttpResponse missing = HttpFetch({.url = server.Url("/missing")});
    EXPECT_THAT(missing.error, HasSubstr("404"));
    EXPECT_THAT(missing.body, IsEmpty());
    EXPECT_NE(HttpFetch({.url = RefusingUrl()}).error, "");
}

TEST_F(HttpThreaded, ReadsFilesOnlyWhenAllowedAndNeverByRedirect) {
    const std::string file = "file://" + temp.Write("secret", "text");
    server.Serve("/trap", {.status = 302, .location = file});
    EXPECT_EQ(AsText(HttpFetch({.url = file, .allowFile = true}).body), "text");
    EXPECT_NE(HttpFetch({.url = file}).error, "");
    // Leave to read files covers only the address that the caller gave, not one that a server
    // sends back.
    EXPECT_NE(HttpFetch({.url = server.Url("/trap"), .allowFile = true}).error, "");
}

TEST_F(HttpThreaded, ASilentServerTimesOutOrIsAbandonedAtOnce) {
    server.Serve("/silent", {.stalls = true});
    const auto start = std::chrono::steady_clock::now();
    {
        const HttpRequest abandoned({.url = server.Url("/silent")});
        // Waits until the server has the request, so that the scope's end drops one that is truly
        // under way.
        ASSERT_TRUE(RunUntil([&] { return !server.Requests().empty(); }));
    }
    EXPECT_THAT(HttpFetch({.url = server.Url("/silent"), .responseTimeout = 20ms}).error,
                HasSubstr("timed out"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
}

TEST_F(HttpThreaded, AFixedClockWaitsForTheAnswer) {
    server.Serve("/a", {.body = "answer"});
    HttpResponse response;
    SceneObject::Create("host").AddComponent<DevelopmentTips>().StartRoutine(
        Get(server.Url("/a"), response));
    RunSeconds(2);
    EXPECT_EQ(AsText(response.body), "answer");
}

}  // namespace
}  // namespace tarvo
