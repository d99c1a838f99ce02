/*
 * Tests the bridge from Lua to Java and the start of the platform SDKs. A fake Java records each
 * call as text, returns prepared results and can be made to throw, so the tests see which
 * arguments pass through and what is cleaned up after a failure. Movie playback ties the bridge to
 * the sound, which stays paused until the movie's end has reached the main thread.
 */
#include "framework/platform/native_extension.h"

#include <thread>

#include "engine/audio/audio.h"
#include "engine/reflect/class.h"
#include "framework/platform/korvane_sdk_auto_init.h"
#include "tests/support/fake_java.h"
#include "tests/support/fixture.h"
#include "tests/support/labels.h"

namespace tarvo {
namespace {

struct JavaBridgeTest : EngineTest {
    FakeJava& java = Java::Install<FakeJava>();
};

TEST_F(JavaBridgeTest, OperationsPassJavaTheArgumentsThatItTakes) {
    java.results = {{"installApp", true},
                    {"getDiskFreeSizeMB", 12},
                    {"getDeviceId", "id-1"},
                    {"joinQQGroup", true}};
    // The script passes arguments for several platforms and Java gets only its own: of "android",
    // "ios", "web" the second is dropped, and of "uin", "key" the first. The device id is asked
    // for twice but fetched once. Login calls its callback even though no Java call is made for
    // it.
    Lua(R"(
        local call, sdk = NativeExtension.TryCall, KorvaneSDK.instance
        assert(call("JumpToApp", {"android", "ios", "web"}) == nil and call("JoinQQGroup", {"uin", "key"}) == nil)
        assert(call("InstallAPK", {"a.apk"}) == true and call("GetDiskFreeSizeMB") == 12)
        assert(call("GetDeviceId") == "id-1" and call("GetDeviceId") == "id-1", "asked once")
        assert(call("GetLanguage") == "English" and call("Unknown") == nil)
        assert(NativeExtension.instance:TryCallNative("GetLanguage") == nil)
        sdk:JumpToApp("android", "ios", "web")
        assert(sdk.name == "KorvaneSDK" and NativeExtension.instance.name == "Receiver")

        local get = NativeExtension.GetValue
        assert(get("sdk_value") == 1 and get("social_type") == 0 and get("sdk_name") == -1 and not get("x"))
        assert(NativeExtension.IsFunc("Login") == false and call("GetMacByNetworkInterface") == "NULL")
        call("Login", {function() signedIn = true end})
        call("Login")
        assert(signedIn)
    )");
    EXPECT_THAT(java.calls,
                ElementsAre("jumpToApp(android, web)", "joinQQGroup(key)", "installApp(a.apk)",
                            "getDiskFreeSizeMB()", "getDeviceId(cb3)", "getLanguage()",
                            "jumpToApp(android, web)"));
    EXPECT_EQ(java.lastClass, "com.korvane.ane.NAPI");
    EXPECT_THAT(TakeMessages(), ElementsAre("Start Install APKa.apk"));
}

TEST_F(JavaBridgeTest, AFailureReachesTheScriptAndReleasesTheClass) {
    EXPECT_THAT(LuaError("NativeExtension.TryCall('ReportGEvent', {'key'})"),
                HasSubstr("args[2]: expected string"));
    // The missing second argument has to be noticed before Java is called at all.
    EXPECT_THAT(java.calls, IsEmpty());
    EXPECT_THAT(LuaError("NativeExtension.TryCall('HasNotch')"), HasSubstr("wrong type"));

    java.throwing = "playMovie";
    EXPECT_THAT(LuaError("NativeExtension.TryCall('PlayMovie', {'a', true, true})"),
                HasSubstr("a Java exception"));
    // Sound must not stay paused when the movie never started, and the handles must be given back
    // on the failing path as well.
    EXPECT_FALSE(Audio::IsPaused());
    EXPECT_EQ(java.openHandles, 0);
}

using ThreadedJavaBridgeTest = JavaBridgeTest;

// The alias gives this test a suite name of its own, so the label covers it and not the other
// bridge tests.
const TestLabel kThreadedJavaBridgeTestStartsThreads("ThreadedJavaBridgeTest", kStartsThreads);

TEST_F(ThreadedJavaBridgeTest, SoundIsPausedUntilAMoviesEndHasReachedTheMainThread) {
    const char* const play = "NativeExtension.TryCall('PlayMovie', {'intro', true, false})";
    Lua(play);
    EXPECT_THAT(java.calls,
                ElementsAre("playMovie(intro, true, com.drovekin.qeld.fun.EventListener)"));
    std::jthread([&] { java.lastListener.callback("done"); }).join();
    // The callback came on another thread, so it may only queue the change; sound resumes in the
    // next frame.
    EXPECT_TRUE(Audio::IsPaused());
    RunFrames();
    EXPECT_FALSE(Audio::IsPaused());

    Lua(play);
    // The second way to end a movie is a message to the object named "Receiver", sent on the main
    // thread, which resumes the sound without a frame.
    Scene::SendMessage("Receiver", "PlayMovieFinish", "");
    EXPECT_FALSE(Audio::IsPaused());
}

struct SlowSdk : KorvaneSDKAutoInit {
    static void Describe(Class<SlowSdk>& c) { c.Base<KorvaneSDKAutoInit>(); }
    // Keeps the callback instead of calling it, so the test decides when each SDK is done. The
    // list is static and thus shared by both SlowSdk entries.
    void DoInit(Action<> finish) override { pending.push_back(finish); }
    static inline std::vector<Action<>> pending;
};

TEST_F(JavaBridgeTest, SdksStartInOrderOncePerProcessAndFinishWaitsForEachOfThem) {
    RegisterTypes(TypesOf<SlowSdk>());
    AddResources(
        {{"KorvaneSDKAutoInit/a.json", ToBytes(R"({"type": "SlowSdk", "order": 3})")},
         {"KorvaneSDKAutoInit/b.json", ToBytes(R"({"type": "KorvaneSDKAutoInit", "order": 1})")},
         {"KorvaneSDKAutoInit/c.json", ToBytes(R"({"type": "SlowSdk", "order": 2})")}});
    int finished = 0;
    NativeExtension::Instance().InitSDKS([&] { ++finished; });
    // Started by order: b, c, a. The base class finishes at once, which takes the count from 3 to
    // 2; c and a stay pending as entries 0 and 1, and the count stays at 2.
    EXPECT_THAT(TakeMessages(), ElementsAre("[SDK Init]b (KorvaneSDKAutoInit) count:3 cur:0 tot:3",
                                            "[SDK DoInit]b (KorvaneSDKAutoInit) count:2",
                                            "[SDK Init]c (SlowSdk) count:2 cur:1 tot:3",
                                            "[SDK Init]a (SlowSdk) count:2 cur:2 tot:3"));
    SlowSdk::pending[0]();
    // A repeated finish of the same SDK must not count for the one still outstanding.
    SlowSdk::pending[0]();
    EXPECT_EQ(finished, 0);
    SlowSdk::pending[1]();
    EXPECT_EQ(finished, 1);

    NativeExtension::Instance().InitSDKS([&] { ++finished; });
    // The SDKs have already started, so the second call finishes at once and starts none of them
    // again.
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(SlowSdk::pending.size(), 2u);
}

}  // namespace
}  // namespace tarvo
