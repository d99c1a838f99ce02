/*
 * Starts an app configured with six SDKs and checks that its launcher script finds them ready, and
 * that restarting the scripts does not initialise them again. The launcher reports an event, goes
 * through two logins and a rewarded video, and restarts the scripts when the video closes; on the
 * second start it quits with status 7. The test then reads the player's output and the web
 * service's journal.
 */
#include <fmt/core.h>

#include "sample/server/web_service.h"
#include "tests/support/labels.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

// Bugly's version tells the two starts apart: it outlives the restart of the scripts, so the
// second time it equals what GetABString answers, and the script quits before it logs in again.
constexpr std::string_view kLauncher = R"(
    local ads = KorvaneSDK_AppLovinMAX.instance
    assert(ads.adSDKInitComplete and KorvaneSDK_Adjust.instance.isInit)
    print("scripts started")
    if ads:GetABString("key", "first") == KorvaneSDK_Bugly.version then return Engine.App.Quit(7) end
    KorvaneSDK_Bugly.version = "first"

    local function watchAd()
        local events = {}
        ads:LoadAwardVideo("unit", nil, nil, nil, nil, function(video)
            video:Play(function(event)
                events[#events + 1] = event
                if event ~= "Close" then return end
                print(table.concat(events, " "))
                LuaHelper.ReStart()
            end)
        end, error)
    end
    KorvaneSDK_Firebase.instance:Report('{"cmd": "opened", "level": 5}')
    KorvaneSDK_Facebook.instance:Login(function()
        KorvaneSDK_GooglePlay.instance:Login(watchAd)
    end, error))";

int Count(const std::string& text, std::string_view part) {
    int count = 0;
    for (auto at = text.find(part); at != text.npos; at = text.find(part, at + 1)) ++count;
    return count;
}

const TestLabel kSdkStartUpThreadedStartsThreads("SdkStartUpThreaded", kStartsThreads);

TEST(SdkStartUpThreaded, TheScriptsWaitForAllSixSdksWhichStartOncePerProcess) {
    const sample::WebService service({.clientKey = "key"});
    const TestApp app(kLauncher);
    // The doubled braces are fmt's way to write single ones. The service's address goes in as
    // logdata_url, and its journal is read at the end.
    app.Write("app.json",
              fmt::format(R"({{"name": "Test", "version": "1.0.0", "logdata_url": ["{}"]}})",
                          service.Url()));
    app.Write("resources/KorvaneUserCenterConfig.json",
              R"({"type": "KorvaneUserCenter", "_appid": "1", "_clientkey": "key"})");
    int order = 0;
    for (const std::string_view sdk :
         {"AppLovinMAX", "Adjust", "Bugly", "FaceBook", "Firebase", "GooglePlay"}) {
        // The configs are numbered 1 to 6 as listed, so AppLovinMAX comes first, and only Adjust
        // is given isAutoActive.
        app.Write(fmt::format("resources/KorvaneSDKAutoInit/{}.json", sdk),
                  fmt::format(R"({{"type": "KorvaneSDK_{}AutoInit", "order": {}{}}})", sdk, ++order,
                              sdk == "Adjust" ? R"(, "isAutoActive": true)" : ""));
    }

    const auto [status, output, peak, cpu] = app.Run(200);
    EXPECT_EQ(status, 7) << output;
    EXPECT_THAT(output, HasNoErrorLine());
    EXPECT_EQ(Count(output, "[SDK Init]"), 6);
    EXPECT_EQ(Count(output, "scripts started"), 2);
    // A missing SDK line gives npos, the largest position, and so fails this comparison too.
    EXPECT_LT(output.find("AppLovinMAXAutoInit) count:0"), output.find("scripts started"));
    EXPECT_THAT(output, HasSubstr("analytics event opened level=5"));
    EXPECT_THAT(output, HasSubstr("OnShow Revenue,0,stand-in Paid RewardVerify Close"));
    EXPECT_THAT(service.Journal(), Contains("tracked Begin"));
}

}  // namespace
}  // namespace tarvo
