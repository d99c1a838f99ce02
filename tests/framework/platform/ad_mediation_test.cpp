/*
 * Tests the Lua-facing ad mediation against a fake SDK, and the dispatcher that carries work to
 * the main thread. The SDK raises its events on other threads; they wait there until a frame is
 * run, and only then reach the script, which notes them in seen. A unit is known by its id from
 * its load until it closes or fails.
 */
#include "framework/platform/ad_mediation.h"

#include <thread>

#include "framework/platform/main_task_dispatcher.h"
#include "tests/support/fake_sdks.h"
#include "tests/support/fixture.h"
#include "tests/support/labels.h"

namespace tarvo {
namespace {

const TestLabel kAdsThreadedStartsThreads("AdsThreaded", kStartsThreads);

class AdsThreaded : public EngineTest {
protected:
    AdsThreaded() {
        Lua(R"(
            ads, seen = KorvaneSDK_AppLovinMAX.instance, ""
            function note(...) seen = seen .. table.concat({...}, " ") .. ";" end
            function play(video) video:Play(note, "scene") end
            ads:Init(function() note("ready") end))");
    }

    // Joining the thread before a frame is run means the event is already queued when Seen looks
    // for it.
    void MakeReady() {
        std::jthread([&] { sdk.initialized(); }).join();
        ASSERT_EQ(Seen(), "ready;");
    }

    void Raise(const AdEvent& event) {
        std::jthread([&] { sdk.raise(event); }).join();
    }

    std::string Seen() {
        RunFrames();
        const std::string seen = Eval("seen");
        Lua("seen = ''");
        return seen;
    }

    // Initialized before the constructor's body, so the fake is in place when the script there
    // calls Init.
    FakeAds& sdk = AdSdk::Install<FakeAds>();
};

TEST_F(AdsThreaded, RefusesUnitsUntilReadyAndCompletesTheStartOnce) {
    Lua("ads:LoadFullScreenVideo('a', play, note)");
    EXPECT_EQ(Seen(), "Not Init -1;");
    MakeReady();
    EXPECT_THAT(sdk.TakeCalls(), ElementsAre("Verbose true", "Debugger"));
    // A second start must not call the script's ready callback again, although it does open the
    // debugger once more.
    sdk.initialized();
    Lua("ads:LoadFullScreenVideo('a', play, note); ads:LoadAwardFullScreenVideo('a', play, note)");
    EXPECT_EQ(Seen(), "Already in progress -2;");
    EXPECT_THAT(sdk.TakeCalls(), ElementsAre("Debugger", "Load 1 a"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("尚未初始化完成"), HasSubstr("Already Exist")));
}

TEST_F(AdsThreaded, AUnitLivesFromItsLoadUntilItClosesOrFails) {
    MakeReady();
    sdk.TakeCalls();
    Lua("ads:LoadAwardVideo('a', 'pid', 'coins', 5, nil, play, note)");
    Raise({AdEvent::Loaded, "a"});
    RunFrames();
    EXPECT_THAT(sdk.TakeCalls(), ElementsAre("Load 0 a", "Show 0 a"));
    // The display alone yields both OnShow and Revenue. Hidden ends the unit, so the second Reward
    // finds none and is logged as an error.
    for (const auto kind : {AdEvent::Displayed, AdEvent::Clicked, AdEvent::RevenuePaid,
                            AdEvent::Reward, AdEvent::Hidden, AdEvent::Reward}) {
        Raise({kind, "a", {0.5, "net"}});
    }
    EXPECT_EQ(Eval("seen"), "");
    EXPECT_EQ(Seen(), "OnShow;Revenue,0.5,net;Click;Paid;RewardVerify;Close;");
    EXPECT_THAT(TakeErrors(), ElementsAre("[KorvaneSDK_AppLovinMAX] could not find the unit a"));

    // The failure callback loads the same id again, which works only if the failed unit is dropped
    // before the callback runs; otherwise it would get "Already in progress".
    Lua("ads:LoadFullScreenVideo('a', play, function(...) note(...) ads:LoadAd('a', 2, play, note) "
        "end)");
    Raise({AdEvent::LoadFailed, "a", {}, {"no fill", 204}});
    EXPECT_EQ(Seen(), "no fill 204;");
    Lua("ads:OnAdLoadEvent('a', {network = 'net'})");
    RunFrames();
    Raise({AdEvent::DisplayFailed, "a"});
    EXPECT_EQ(Seen(), "Error;");
    EXPECT_THAT(sdk.TakeCalls(), ElementsAre("Load 1 a", "Load 2 a", "Show 2 a"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("no fill"), HasSubstr("FailedToDisplay")));
}

TEST_F(AdsThreaded, AUnitOfAnUnknownTypeIsRecordedButNeitherLoadedNorShown) {
    MakeReady();
    sdk.TakeCalls();
    // The first load, of type 5, reaches no SDK call but still occupies the id, so the second is
    // refused although type 0 is valid.
    Lua("ads:LoadAd('x', 5, play, note) ads:LoadAd('x', 0, play, note)");
    Raise({AdEvent::Loaded, "x"});
    EXPECT_EQ(Seen(), "Already in progress -2;");
    EXPECT_THAT(sdk.TakeCalls(), IsEmpty());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Already Exist")));
}

TEST_F(AdsThreaded, EventsThatRaceARestartNeverReachTheNextScripts) {
    MakeReady();
    for (int round = 0; round < 5; ++round) {
        // Fetched anew in each round, because the VM that held the global ads is closed in the
        // first.
        Lua("KorvaneSDK_AppLovinMAX.instance:LoadAd('a', 0, print, error)");
        {
            const std::jthread events([&] {
                for (int i = 0; i < 20; ++i)
                    sdk.raise({i % 2 ? AdEvent::Loaded : AdEvent::Clicked, "a"});
            });
            // The VM and the singletons go while the other thread is still raising events, and the
            // thread is joined only at the end of this block.
            CloseVm();
            SingtonMng::Destroy();
            RunFrames(2);
        }
        // Raised after the restart, this gives at least one error however the race went.
        sdk.raise({AdEvent::Loaded, "a"});
        RunFrames();
        EXPECT_THAT(TakeErrors(),
                    AllOf(Not(IsEmpty()), Each(HasSubstr("could not find the unit"))));
    }
}

TEST_F(AdsThreaded, AFailingTaskSparesTheNextAndOnePostedByATaskWaitsAFrame) {
    std::string order;
    // The inner task is posted while the queue is being run and must wait for the next frame. The
    // throw ends only its own task: "next " is still added, and the error is recorded.
    MainTaskDispatcher::PostTask([&] {
        MainTaskDispatcher::PostTask([&] { order += "later"; });
        throw Error("broken");
    });
    MainTaskDispatcher::PostTask([&] { order += "next "; });
    RunFrames();
    EXPECT_EQ(order, "next ");
    RunFrames();
    EXPECT_EQ(order, "next later");
    EXPECT_THAT(TakeErrors(), ElementsAre("broken"));
}

}  // namespace
}  // namespace tarvo
