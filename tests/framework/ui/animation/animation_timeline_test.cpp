/*
 * Plays tweens and frame animations with a fixed time step and compares, frame by frame, what they
 * write, show and report. A test gets its tween from Make, which also hands it to Lua as the
 * global a, starts it, and lets Record run it and collect the values. FramesOf does all of that
 * for a frame animation, and its script has to start the playback itself. With a step of a quarter
 * second the positions are exact binary fractions, so results can be compared for equality.
 */
#include <tuple>

#include "framework/ui/animation/animation_tool.h"
#include "framework/ui/animation/appearance_animations.h"
#include "tests/support/fixture.h"

namespace tarvo {
namespace {

using Timeline = std::vector<float>;

class AnimationTimelineTest : public EngineTest {
protected:
    static constexpr float kNothing = -1;

    // The switches are the whole app's: some tests turn them, and the next finds them as they were.
    ~AnimationTimelineTest() override {
        using S = AnimationSwitches;
        // The order has to match that of kept_, since the values are assigned by position and
        // three of the four are plain bools.
        std::tie(S::timeScale, S::isRealTime, S::isFixedUnRealTime, S::isPaused) = kept_;
    }

    // A straight tween from 0 to 4 in a second, on frames of a quarter of a second.
    ValueAnimation& Make(std::string_view settings) {
        Time::SetFixedStep(0.25);
        auto& tween = SceneObject::Create("tween").AddComponent<ValueAnimation>();
        tween.animationCurve = AnimationCurve::Linear();
        tween.to = 4;
        SetGlobal("a", tween);
        Lua("ends = 0; a.finishedCallBack = function() ends = ends + 1 end");
        // Runs last, so that a test's settings can replace the defaults above, the
        // finishedCallBack that counts in ends included.
        Lua(settings);
        return tween;
    }

    // What it writes in each frame, until it stops.
    static Timeline Record(ValueAnimation& tween, std::size_t mostFrames = 16) {
        Timeline written;
        while (tween.IsPlaying() && written.size() < mostFrames) {
            // Marks the frame as unwritten. The tween's values lie between 0 and 4, so a -1 that
            // is still there after the frame means that nothing was written, as during a delay.
            tween.cur = kNothing;
            RunFrames();
            written.push_back(tween.cur);
        }
        return written;
    }

    // The frame on show after each update of four frames that take one update each.
    Timeline FramesOf(std::string_view script) {
        Time::SetFixedStep(0.25);
        auto& frames = SceneObject::Create("frames").AddComponent<FrameAnimation>();
        Timeline shown;
        frames.intervalCallBack = [&](FrameAnimation* a) { shown.push_back(a->fframe); };
        // The end is logged as 100 plus the frame, so 103 means that it finished on frame 3.
        frames.finishedCallBack = [&](FrameAnimation* a) { shown.push_back(100 + a->fframe); };
        SetGlobal("a", frames);
        Lua("a.length, a.fps = 4, 4");
        Lua(script);
        RunFrames(10);
        // The callbacks hold a reference to the local shown, so the animation has to go before
        // this returns.
        DestroyNow(frames);
        return shown;
    }

private:
    const std::tuple<float, bool, bool, bool> kept_{
        AnimationSwitches::timeScale, AnimationSwitches::isRealTime,
        AnimationSwitches::isFixedUnRealTime, AnimationSwitches::isPaused};
};

TEST_F(AnimationTimelineTest, ATweenKeepsItsTimeline) {
    const float _ = kNothing;
    // A frame writes the current position and then moves on, so a second of four steps takes five
    // frames: 0, 1, 2, 3, 4. A delay of 0.5 leaves two frames unwritten. Between passes the end
    // value gives way to the next start, as in 3, 0. With tweenType 1 the tween also runs back,
    // and a repeat then adds the way back alone: 4, 3, 2, 1, 4, 3, 2, 1, 0. Looping cases never
    // end and are cut off at 16 frames.
    const struct {
        const char* settings;
        Timeline expected;
        const char* ends = "1";
    } cases[] = {
        {"", {0, 1, 2, 3, 4}},
        {"a.delay = 0.5", {_, _, 0, 1, 2, 3, 4}},
        {"a.delay, a.isClock = 0.5, false", {_, _, 4, 3, 2, 1, 0}},
        {"a:SetRepeat(1)", {0, 1, 2, 3, 0, 1, 2, 3, 4}},
        {"a.tweenType = 1", {0, 1, 2, 3, 4, 3, 2, 1, 0}},
        {"a.tweenType = 1; a:SetRepeat(1)", {0, 1, 2, 3, 4, 3, 2, 1, 4, 3, 2, 1, 0}},
        {"a.tweenType, a.isLoop = 1, true", {0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1}, "0"},
        {"a.isLoop, a.duration = true, 0.5", {0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2}, "0"},
        {"a.duration = 0", {4}},
        {"a.duration, a.isClock = 0, false", {0}},
        {"a.intervalCallBack = function(a) if a.fframe > 0.4 then a:Stop(1) end end",
         {0, 1, 4},
         "0"},
    };
    for (const auto& [settings, expected, ends] : cases) {
        ValueAnimation& tween = Make(settings);
        tween.Play();
        EXPECT_EQ(Record(tween), expected) << settings;
        EXPECT_EQ(Eval("ends"), ends) << settings;
        DestroyNow(tween);
    }
}

TEST_F(AnimationTimelineTest, TheStartValueStandsFromPlayAndStopWritesItsPosition) {
    Make("a.from, a.to, a.cur = 1, 5, -1");
    // The position given to Stop includes the delay: 1 - 0.5 leaves 0.5 of the way, so cur is 1 +
    // 0.5 * 4 = 3. A startValue is not reduced by the delay: 1 + 0.75 * 4 = 4.
    Lua(R"(a:Stop(1); assert(a.cur == -1, "it has no pass yet")
           a.delay = 0.5; a:Play(); assert(a.cur == 1)
           a:Stop(1); assert(a.cur == 3 and not a.isPlaying)
           a:Stop(); assert(a.cur == 3, "inside the delay")
           a.isAutoPlay, a.startValue, a.enabled = true, 0.75, false
           a.enabled = true; assert(a.isPlaying and a.fframe == 0.75 and a.cur == 4))");
}

TEST_F(AnimationTimelineTest, TheStepFollowsTheSwitchesThatAnAnimationReceives) {
    ValueAnimation& tween = Make("");
    // Play starts again from 0, so after one frame fframe is the length of that frame's step.
    const auto step = [&] {
        tween.Play();
        RunFrames();
        return tween.fframe;
    };
    // The game's scale of 1/32 and the animation scale of 2 both apply at first: 0.25 / 32 * 2 =
    // 1/64. Without the game's scale it is 0.25 * 2 = 0.5. The last case has the game's scale
    // alone: 0.25 / 32 = 1/128.
    Time::SetTimeScale(0.03125f);
    AnimationTool::timeScale = 2;
    EXPECT_EQ(step(), 1 / 64.0f);
    tween.unScaleTimeScale = true;
    EXPECT_EQ(step(), 0.5f);
    tween.isReceiveTimeScale = AnimationTool::isRealTime = false;
    EXPECT_EQ(step(), 0.017f);
    AnimationTool::isFixedUnRealTime = AnimationTool::isPaused = true;
    EXPECT_EQ(step(), 0);
    tween.isReceivePause = false;
    EXPECT_EQ(step(), 1 / 128.0f);
}

TEST_F(AnimationTimelineTest, FramesAreCountedEitherWayAndRepeatsAreUsedUp) {
    EXPECT_EQ(FramesOf("a:Play()"), (Timeline{0, 1, 2, 3, 103}));
    // A start beyond the length wraps without using up the repeat: 6 becomes frame 2 of 4, and a
    // whole pass still follows. Played backwards, the start is counted from the last frame, so 2
    // gives 3 - 2 = 1.
    EXPECT_EQ(FramesOf("a:SetRepeat(1); a:Play(6)"), (Timeline{2, 3, 0, 1, 2, 3, 103}));
    EXPECT_EQ(FramesOf("a.isClock = false; a:SetRepeat(1); a:Play(2)"),
              (Timeline{1, 0, 3, 2, 1, 0, 100}));
    EXPECT_EQ(FramesOf("a.fps = 1; a:Play()"), (Timeline{0, 1, 2}));
    EXPECT_THAT(FramesOf("a.isLoop = true; a:Play(); a.length = 0"), IsEmpty());
    EXPECT_THAT(FramesOf("a.isLoop, a.fps = true, 1e30; a:Play()"), Contains(0));
}

TEST_F(AnimationTimelineTest, ACallbackMayRestartOrDestroyItsAnimation) {
    // The callback clears itself first, or each end would start another pass. In the fifth frame
    // the restart at 0.5 writes 2 over the final 4, and the next frame writes 2 again before it
    // moves on.
    ValueAnimation& tween =
        Make("a.finishedCallBack = function(a) a.finishedCallBack = nil; a:Play(0.5) end");
    tween.Play();
    EXPECT_EQ(Record(tween), (Timeline{0, 1, 2, 3, 2, 2, 3, 4}));

    // The animation is destroyed in the middle of its own update, and the coroutine that waits for
    // it has to be resumed all the same.
    tween.intervalCallBack = [](FrameAnimation* a) { DestroyNow(a->GetSceneObject()); };
    Lua("uCoroutine.create(function() Engine.Yield(a:YieldPlay()); resumed = true end)");
    EXPECT_EQ(Eval("resumed"), "nil");
    RunFrames();
    EXPECT_EQ(Eval("resumed"), "true");
}

TEST_F(AnimationTimelineTest, WaitsRunInAnimationTime) {
    const RoutineHandle brief = YieldHelper::StartYield(AnimationTool::Wait(0.5f));
    const RoutineHandle lengthy = YieldHelper::StartYield(AnimationTool::Wait(1));
    EXPECT_FALSE(YieldHelper::StartYield(AnimationTool::Wait(0)).IsRunning());
    // Two seconds would be enough to end both waits if they counted time during the pause. At
    // double speed the half second then takes a quarter, which the sixteenth frame completes.
    AnimationTool::isPaused = true;
    RunSeconds(2);
    AnimationTool::isPaused = false;
    AnimationTool::timeScale = 2;
    RunFrames(15);
    EXPECT_TRUE(brief.IsRunning());
    RunFrames();
    EXPECT_FALSE(brief.IsRunning());
    EXPECT_TRUE(lengthy.IsRunning());
}

}  // namespace
}  // namespace tarvo
