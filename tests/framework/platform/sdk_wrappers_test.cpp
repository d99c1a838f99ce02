/*
 * Tests the wrappers around vendor SDKs against fakes that record what they are asked to do. A
 * test installs its fakes before the wrapper starts, drives the wrapper from Lua or C++, plays the
 * SDK's answers back and compares the recorded calls, the log and the Lua globals. Three tests
 * also tear down the script side or the managers and check that a late event reaches nobody.
 */
#include <cstdlib>

#include "engine/scene/app.h"
#include "framework/assets/app_config.h"
#include "framework/platform/attribution_reports.h"
#include "framework/platform/crash_agent.h"
#include "tests/support/environment.h"
#include "tests/support/fake_java.h"
#include "tests/support/fake_sdks.h"
#include "tests/support/fixture.h"

namespace tarvo {
namespace {

using SdkWrappers = EngineTest;
using testing::Pair;
using testing::StartsWith;

// The test looks for this function's name in the native stack, so it needs a frame of its own and
// may not be inlined.
[[gnu::noinline]] void LogAPlainErrorFromDeepInside() {
    Log::Error("plain");
    // Keeps this frame from becoming a jump to the call above.
    asm volatile("");
}

TEST_F(SdkWrappers, ErrorLinesBecomeCrashReportsOneAFrame) {
    auto& reporter = CrashReporter::Install<FakeCrashReporter>();
    Lua("KorvaneSDK_Firebase.instance:Init()");
    Log::Warning("only a warning");
    LogAPlainErrorFromDeepInside();
    // Shows how a Lua traceback is rewritten: quotes become _, and inside a name . turns into -
    // and : into @, so 'a.b:c' comes out as _a-b@c_. The tail-call line is dropped, and the \r
    // leaves no trace.
    Log::Error(
        "boom\nstack traceback:\r\n\tbag.lua:12: in function 'Open'\n\t(...tail calls...)\n"
        "\t[C]: in field 'a.b:c'");
    // One frame sends one report, so the plain error goes out here and the traceback waits for the
    // frames below. The warning is not sent at all.
    RunFrames();
    const std::vector<std::string> plain = reporter.TakeCalls();
    ASSERT_THAT(plain, ElementsAre("Start", StartsWith("plain|")));
    EXPECT_THAT(plain[1], HasSubstr("LogAPlainErrorFromDeepInside")) << "the native stack";
    RunFrames(5);
    EXPECT_THAT(reporter.TakeCalls(),
                ElementsAre("boom\n|Orvex.Stack.$function$_Open_:call() (at bag.lua:12)\n"
                            "Orvex.Stack.$field$_a-b@c_:call() (at [C])"));

    Lua("uCoroutine.create(function() error('scripted') end)");
    RunFrames(2);
    EXPECT_THAT(reporter.TakeCalls(),
                ElementsAre(AllOf(HasSubstr("scripted\n|"), HasSubstr("Orvex.Stack."))));

    // Once the managers are destroyed, errors are no longer forwarded, so the next one gives no
    // report even two frames later.
    SingtonMng::Destroy();
    RunFrames();
    Log::Error("after a restart");
    RunFrames(2);
    EXPECT_THAT(reporter.TakeCalls(), IsEmpty());
    TakeErrors();
}

TEST_F(SdkWrappers, AnalyticsEventsKeepTheirTypesAndBadOnesSendNothing) {
    using Parameters = FakeAnalytics::Parameters;
    auto& analytics = Analytics::Install<FakeAnalytics>();
    // The bad inputs are broken JSON, an array, a missing cmd, a cmd that is not a string and a
    // null value. They raise in the script, and the event list below shows that none of them was
    // sent.
    Lua(R"(
        local sdk = KorvaneSDK_Firebase.instance
        for _, bad in ipairs{'{', '[]', '{}', '{"cmd": 1}', '{"cmd": "a", "b": null}'} do
            assert(not pcall(sdk.Report, sdk, bad), bad)
        end
        sdk:Report('{"level": 5, "cmd": "level_up", "name": "a", "vip": true}')
        sdk:ReportPurchase("t1", "EUR", 2.5))");
    // cmd becomes the event's name and leaves the parameters. The whole number 5 arrives as the
    // double 5.0 and true as the text True, whereas the purchase quantity is a 64-bit integer.
    EXPECT_THAT(
        analytics.events,
        ElementsAre(Pair("level_up", Parameters{{"level", 5.0}, {"name", "a"}, {"vip", "True"}}),
                    Pair("purchase", Parameters{{"transaction_id", "t1"},
                                                {"affiliation", "Google Store"},
                                                {"currency", "EUR"},
                                                {"value", 2.5},
                                                {"quantity", std::int64_t{1}}})));
}

TEST_F(SdkWrappers, DeferredAttributionDropsReportsUntilAScriptStartsIt) {
    auto& sdk = Attribution::Install<FakeAttribution>();
    const auto asset = std::make_shared<KorvaneSDK_AdjustAutoInit>();
    asset->ANDROID_APP_TOKEN = "token";
    // Nothing starts yet; the recorded Start comes from InitManual. Reports made before it vanish
    // without an error, even the one with broken JSON.
    asset->DoInit(nullptr);
    Lua(R"(
        local sdk = KorvaneSDK_Adjust.instance
        sdk:Report("", "{"); sdk:ReportPurchaseDirect("early", "o", 1, "EUR")
        sdk:InitManual()
        sdk:Report(nil, "{}")
        assert(not pcall(sdk.Report, sdk, "e", '{"a": null}'))
        sdk:Report("e", '{"level": "5", "vip": true, "rate": 2.0}')
        sdk:ReportPurchaseDirect("p", "order", 1.5, "EUR"))");
    EXPECT_THAT(sdk.TakeCalls(),
                ElementsAre("Start Adjust token true", "Track e", "+ level 5", "+ vip True",
                            "+ rate 2", "Track p", "+ 1.5 EUR order"));
    // The nil token is logged, the null value raises to its caller instead, and the early reports
    // were dropped silently, so one line is left.
    EXPECT_THAT(TakeErrors(), ElementsAre("Adjust event_token 为空"));
}

TEST_F(SdkWrappers, TheCrashAgentIsConfiguredFromTheAppAndTheDevice) {
    auto& agent = CrashAgentSdk::Install<FakeCrashAgent>();
    Java::Install<FakeJava>().results["getDeviceId"] = "device-1";
    // Init throws while the app's configuration is missing. Calls recorded up to then are
    // discarded, so the list below shows the second attempt alone.
    EXPECT_THROW(BuglyHelper::Init("id"), Error);
    agent.TakeCalls();

    temp.Write("app/data/ver.txt", R"({"channel": "store"})");
    AppConfig::instance = std::make_shared<AppConfig>();
    AppConfig::instance->version = "1.2.3";
    // An extra set before Init is lost, while the same call after Init is kept.
    Lua("BuglyHelper.SetExtra('lost', 'x')");
    BuglyHelper::Init("id");
    Lua("BuglyHelper.SetExtra('kept', 'y'); KorvaneSDK_Bugly.instance:SetScene(3); "
        "CrashAgent.ReportException('a', 'b', 'c')");
    EXPECT_THAT(agent.TakeCalls(),
                ElementsAre("Debug false", "Defaults store 1.2.3 device-1 0", "Start id",
                            "Info Init the bugly sdk", "Channel store", "Scene 3", "Report a b c"));
    EXPECT_THAT(agent.extras(), ElementsAre(Pair("kept", "y")));
}

TEST_F(SdkWrappers, EachSignInResultReachesItsCallbackAndNoTokenTheLog) {
    auto& sdk = SocialLogin::Install<FakeSocialLogin>();
    // sdk and seen have to be globals, since later chunks and Eval read them.
    Lua(R"(
        sdk = KorvaneSDK_Facebook.instance
        sdk:Init()
        sdk:Login(function(s) seen = "ok " .. s end, function(s) seen = "failed " .. s end))");
    EXPECT_THAT(sdk.TakeCalls(),
                ElementsAre("Tracking true", "LogIn public_profile email user_friends"));
    const std::string success = R"({"user_id": "42", "access_token": "SECRET"})";
    // One Login is answered repeatedly. An error is passed on without raw, while a cancelled,
    // malformed or incomplete answer hands raw to the failure callback. So the script may see the
    // token, but the log may not.
    const std::pair<std::optional<SocialLoginResult>, std::string> cases[] = {
        {std::nullopt, "failed Null Response"},
        {{{.error = "denied", .raw = "SECRET"}}, "failed denied"},
        {{{.cancelled = true, .raw = "SECRET"}}, "failed SECRET"},
        {SocialLoginResult{}, "failed Empty Response"},
        {{{.raw = R"({"t": "SECRET"})"}}, R"(failed {"t": "SECRET"})"},
        {{{.raw = R"({"SECRET)"}}, R"(failed {"SECRET)"},
        {{{.raw = success}}, "ok " + success}};
    for (const auto& [result, seen] : cases) {
        sdk.answer(result);
        EXPECT_EQ(Eval("seen"), seen);
    }
    Lua("assert(sdk:GetFBUserId() == '42'); sdk:LogOut(); assert(sdk:GetFBUserId() == nil)");
    CloseVm();
    // The callbacks went with the closed VM, so this answer must be swallowed. seen is nil because
    // that VM's globals are gone too.
    sdk.answer({{.raw = success}});
    EXPECT_EQ(Eval("seen"), "nil");
    EXPECT_THAT(TakeMessages(), Each(Not(HasSubstr("SECRET"))));
}

TEST_F(SdkWrappers, ThePlayPluginsLoginAnswersGoToTheLastCallback) {
    auto& java = Java::Install<FakeJava>();
    // Login gets error itself as its callback, so an answer would raise if LoginSilent had not
    // replaced it.
    Lua(R"(
        local sdk = KorvaneSDK_GooglePlay.instance
        sdk:Init(); sdk:Login(error); sdk:LoginSilent(function(s) seen = s end))");
    EXPECT_THAT(java.calls,
                ElementsAre("InitReceiver(SDK_GooglePlay, CallBack)", "Login()", "LoginSilent()"));
    const auto answer = [](const char* text) {
        Guarded([&] { Scene::SendMessage("SDK_GooglePlay", "CallBack", text); });
    };
    answer(R"({"cmd": "login"})");
    answer(R"({"cmd": "review"})");
    answer("[]");
    // seen still holds the login text, so neither the review answer nor the array reached the
    // callback.
    EXPECT_EQ(Eval("seen"), R"({"cmd": "login"})");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("not a JSON object")));
    CloseVm();
    answer(R"({"cmd": "login"})");
}

TEST_F(SdkWrappers, NotificationsUseTheZonesOffsetAtTheirOwnTime) {
    auto& phone = Notifications::Install<FakeNotifications>();
    const ScopedVariable zone("TZ", "Europe/Berlin");
    // Berlin is one hour ahead of UTC in January 1970 and two in July 2023, hence the hours 1 and
    // 14. Both middle times read 02:30, so the table must carry more than clock fields to convert
    // back. -1 is a real time here, although mktime also returns it for failure. The year 2100
    // does not fit into 32 signed bits and is refused, like a NaN year.
    Lua(R"(
        local sdk = KorvaneSDK_LocalNotificationV2
        assert(sdk.GetTime(0).hour == 1 and sdk.GetTime(1688212800).hour == 14)
        -- The middle two are the same wall-clock time, on the night when summer ends.
        for _, n in ipairs{0, -1, 1698539400, 1698543000, 0x7FFFFFFF} do
            assert(KorvaneSDK_LocalNotification.ConvertDateTimeInt(sdk.GetTime(n)) == n)
        end
        assert(not pcall(sdk.ConvertDateTimeInt, {year = 2100, month = 1, day = 1}))
        assert(not pcall(sdk.ConvertDateTimeInt, {year = 0/0, month = 1, day = 1}))

        sdk.NotificationMessage("id", "past", os.time() - 1, false)
        sdk.NotificationMessage("id", "once", 0x7FFFFFFF, false)
        sdk.RegisterNotificationChannel()
        sdk.RealNotificationMessage("id", "daily", {year = 2037, month = 7, day = 1, hour = 2}, true)
        sdk.CleanNotification()
        uCoroutine.create(function()
            Engine.Yield(sdk.CheckNotificationAuthorization(error)); checked = true
        end)
        assert(not checked))");
    // The past notification is absent. The next one uses the default channel, as none is
    // registered yet. The daily one repeats after 86400 seconds, and its 02:00 summer time is
    // midnight UTC, 2130019200.
    EXPECT_THAT(phone.TakeCalls(),
                ElementsAre("Send default Test once 2147483647 0",
                            "Channel org_example_test org_example_test 4 Generic notifications",
                            "Send org_example_test Test daily 2130019200 86400", "CancelDisplayed",
                            "CancelAll", "CancelScheduled"));
    RunFrames();
    EXPECT_EQ(Eval("checked"), "true");
}

}  // namespace
}  // namespace tarvo
