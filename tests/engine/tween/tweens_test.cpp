/*
 * Plays tweens from Lua on a fixed clock and compares what they did to an object, frame by frame,
 * with values worked out by hand. Most tests start a script through the fixture, which then steps
 * the frames and notes the object's x after each. The Lua globals and the object last through a
 * test, so a later script goes on from where an earlier one left it.
 */
#include "engine/tween/tweens.h"

#include "framework/core/sington_mng.h"
#include "tests/support/fixture.h"
#include "tests/support/sound.h"

namespace tarvo {
namespace {

class TweensTest : public EngineTest {
protected:
    void SetUp() override {
        // A quarter second is exact in binary, so times add up without rounding.
        Time::SetFixedStep(0.25);
        Lua("o = Engine.SceneObject('o'); t = o.transform; log = ''");
    }

    // The object's x after each frame.
    std::vector<float> Xs(std::string_view script, int frames) {
        Lua(script);
        std::vector<float> xs;
        for (int i = 0; i < frames; ++i) {
            RunFrames();
            xs.push_back(SceneObject::Find("o")->GetTransform().LocalPosition().x);
        }
        return xs;
    }
};

TEST_F(TweensTest, EveryEaseRunsFromZeroToOneWithoutAJump) {
    for (int i = 0; i <= static_cast<int>(TweenEase::BounceInOut); ++i) {
        const auto ease = static_cast<TweenEase>(i);
        for (float t = 0; t < 1000; ++t) {
            // Neighbouring samples are a thousandth apart, so a change of 0.02 allows a slope of
            // 20.
            ASSERT_NEAR(Ease(ease, t / 1000), Ease(ease, (t + 1) / 1000), 0.02) << i << " " << t;
        }
    }
    EXPECT_EQ(Ease(TweenEase::QuadOut, 0.5f), 0.75f);
    EXPECT_GT(Ease(TweenEase::BackOut, 0.7f), 1);
}

// The start value is read after the delay: x is set to 2 once the tween exists, and halfway to 8
// it is 5. Updates begin in the second frame, when the delay is just over, hence five digits in
// the log before the one completion.
TEST_F(TweensTest, ATweenWaitsLoopsAndCompletesOnce) {
    EXPECT_THAT(Xs(R"(Tweens.To(o, TweenProperty.LocalX, 8, 0.5):Delay(0.5)
                          :Loop(TweenLoop.Alternate, 2)
                          :OnUpdate(function(x) log = log .. math.floor(x) end)
                          :OnComplete(function() log = log .. "!" end)
                      t.localPosition = Vector3(2, 0, 0))",
                   7),
                ElementsAre(2, 2, 5, 8, 5, 2, 2));
    EXPECT_EQ(Eval("log"), "25852!");
}

// After 0.25 s the first move is at 12 * 0.25 / 0.375 = 8. It ends at 0.375 s, and the frame's
// other 0.125 s go to the way back, a quarter of it, which gives 9. The scale ends at 1.375 s and
// the wait at 1.625 s, so the call comes in the seventh frame.
TEST_F(TweensTest, ASequenceHandsOnEndValuesAndLeftoverTime) {
    EXPECT_THAT(Xs(R"(local back = Tweens.Move(o, Vector3(0, 0, 0), 0.5)
                      s = TweenSequence():Then(Tweens.Move(o, Vector3(12, 0, 0), 0.375)):Then(back)
                          :With(Tweens.Scale(o, 3, 1)):Wait(0.25):Call(function() log = "done" end))",
                   6),
                ElementsAre(8, 9, 3, 0, 0, 0));
    Lua("assert(t.localScale.y == 3 and log == '' and s.isRunning)");
    RunFrames();
    Lua("assert(log == 'done' and not s.isRunning)");
}

TEST_F(TweensTest, TweensEndSilentlyWhenCancelledWithTheirTargetOrAtARestart) {
    Lua(R"(local function fail() error("completed") end
           move = Tweens.Move(o, 4, 1):OnComplete(fail)
           scale = Tweens.Scale(o, 5, 1):OnComplete(fail)
           free = Tweens.After(1, fail)
           own = Tweens.Number(0, 1, 0):OnUpdate(function() own:Cancel() end):OnComplete(fail)
           Tweens.Cancel(o, TweenProperty.LocalPosition))");
    RunFrames();
    // A quarter of the way from 1 to 5 the scale is 2, while the cancelled move has left x at 0.
    Lua("assert(t.localPosition.x == 0 and t.localScale.x == 2); Engine.Destroy(o)");
    RunFrames();
    Lua("assert(not scale.isRunning and free.isRunning)");
    SingtonMng::Destroy();
    // Two seconds, well past the moment when the tween without a target would have called fail.
    RunFrames(8);
}

TEST_F(TweensTest, PathsEffectsAndSpringsEndWhereTheyShould) {
    const auto near = [](float x) { return ::testing::FloatNear(x, 0.05f); };
    // Speed is even along the length, not per point: x grows by 2 a frame although the middle
    // point lies at a quarter of the way.
    EXPECT_THAT(
        Xs("TweenPath({Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(8, 0, 0)}):Move(o, 1)", 4),
        ElementsAre(near(2), near(4), near(6), 8));
    // Starts from the 8 where the path ended; the swing of 4 shrinks evenly, to 4 * 0.75 = 3 above
    // and then 4 * 0.25 = 1 below.
    EXPECT_THAT(Xs("TweenEffects.Wobble(o, TweenProperty.LocalX, 4, 1, 2)", 4),
                ElementsAre(near(11), near(8), near(7), 8));
    // The values fit a critically damped spring of rate 2 / 0.25: after one frame 8 * 3 * exp(-2)
    // is about 3.25.
    EXPECT_THAT(Xs(R"(leader = Engine.SceneObject("leader")
                      follow = TweenFollow.Start(o, leader, TweenProperty.LocalX, 0.25))",
                   4),
                ElementsAre(near(3.25f), near(0.73f), near(0.14f), near(0)));
    Lua("Engine.Destroy(leader)");
    RunFrames(2);
    Lua("assert(not follow.isRunning)");
}

TEST_F(TweensTest, AToneIsHeardFadesOutAndLeavesNothingBehind) {
    const Ear ear;
    Lua(R"(local tone = TweenTone()
           tone.seconds = 5
           tone.hertz = Engine.AnimationCurve({Vector4(0, 640, 0, 0)})
           tone.volume = Engine.AnimationCurve({Vector4(0, 0.25, 0, 0)})
           source = TweenSound.Play(tone:MakeClip())
           TweenSound.FadeOut(source, 1))");
    RunFrames(2);
    EXPECT_NEAR(ear.Loudness(640), 0.5, 0.02);
    // By now 1.25 s have passed, more than the fade but far less than the tone's 5 s, so it is the
    // fade that removed the source.
    RunFrames(3);
    Lua("assert(not Engine.IsAlive(source))");
}

}  // namespace
}  // namespace tarvo
