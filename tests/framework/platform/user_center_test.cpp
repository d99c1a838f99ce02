/*
 * Tests how the user center client signs a form, what it posts and how it reports a missing host
 * or a refused signature. The fixture supplies the device id and the app's configuration, and
 * SetHost must write the address before an event is tracked. Posts finish in the background, so
 * the tests wait for a log line before they look at what the server received.
 */
#include "framework/platform/user_center.h"

#include <cstdlib>

#include "sample/server/web_service.h"
#include "tests/support/environment.h"
#include "tests/support/fake_java.h"
#include "tests/support/fixture.h"
#include "tests/support/labels.h"
#include "tests/support/web_server.h"

namespace tarvo {
namespace {

// The string has to match the name of the suite below.
const TestLabel kUserCenterThreadedStartsThreads("UserCenterThreaded", kStartsThreads);

class UserCenterThreaded : public EngineTest {
protected:
    UserCenterThreaded() {
        Java::Install<FakeJava>().results["getDeviceId"] = "device-1";
        AddResources({{"KorvaneUserCenterConfig.json",
                       ToBytes(R"({"type": "KorvaneUserCenter", "_appid": "1001",
                                   "_clientkey": "example-key"})")}});
    }

    // The address is pasted into the JSON unescaped, so it may not contain quotes or backslashes.
    void SetHost(const std::string& url) {
        temp.Write("app/data/ver.txt", R"({"logdata_url": [")" + url + R"("]})");
    }
};

TEST_F(UserCenterThreaded, GivesTheKnownSignature) {
    KorvaneUserCenter::TryInit();
    HttpForm form = {
        {"event_id", "Begin"},    {"event_sn", "0"},          {"event_info", ""},
        {"ext_info", ""},         {"client_id", "base"},      {"open_udid", "device-1"},
        {"os_type", "android"},   {"os", "Android 14"},       {"device_info", "Phone 模型"},
        {"client_ver", "1.2.10"}, {"timestamp", "1700000000"}};
    // The fixed timestamp makes the result repeatable, and the non-ASCII device name brings its
    // encoding into the signature.
    KorvaneUserCenter::AppendSig(form);
    EXPECT_THAT(form.back(), testing::Pair("sig", "71dca5a9c49b5479bd551bca75a11f95"));
}

TEST_F(UserCenterThreaded, PostsEveryFieldWithTrueUnixTime) {
    // This zone has moved by a whole day since 1970.
    const ScopedVariable zone("TZ", "Pacific/Apia");
    WebServer server;
    server.Serve("/api/stat/prelogin", {.body = "fine"});
    SetHost(server.Url());
    Lua("KorvaneUserCenter.TrackPreLogin('Level', 7, 'a=b&c', '')");
    ASSERT_TRUE(
        RunUntil([&] { return testing::Matches(Contains("Report:fine"))(TakeMessages()); }));
    auto fields = server.Requests().at(0).fields;
    // Without escaping, the = and & in 'a=b&c' would split the field and change both this count
    // and the text below.
    EXPECT_EQ(fields.size(), 13u);
    EXPECT_EQ(fields["event_sn"] + fields["event_info"] + fields["open_udid"], "7a=b&cdevice-1");
    // A conversion with the zone's offset of 1970 would be a day out, far beyond the 60 seconds
    // allowed.
    EXPECT_NEAR(std::stod(fields["timestamp"]), std::time(nullptr), 60);
}

TEST_F(UserCenterThreaded, FailuresAreOnlyLogged) {
    temp.Write("app/data/ver.txt", R"({"logdata_url": []})");
    EXPECT_FALSE(KorvaneUserCenter::IsConfigured());
    Lua("KorvaneUserCenter.TrackPreLogin('Begin', 0, '', '')");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("logdata_url")));

    // This service expects another key than the fixture's example-key, so the post arrives but is
    // refused.
    const sample::WebService service({.clientKey = "another-key"});
    SetHost(service.Url());
    Lua("KorvaneUserCenter.TrackPreLogin('Begin', 0, '', '')");
    ASSERT_TRUE(RunUntil([&] { return testing::Matches(Contains("Report Error"))(TakeErrors()); }));
    EXPECT_THAT(service.Journal(), Contains("bad signature"));
}

}  // namespace
}  // namespace tarvo
