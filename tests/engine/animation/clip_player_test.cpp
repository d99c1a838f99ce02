/*
 * Checks the values of animation curves between and outside their keys, a looping clip with its
 * events, and the refusal of a track that names no number.
 */
#include "tests/support/fixture.h"

namespace tarvo {
namespace {

using ClipPlayerTest = EngineTest;

TEST_F(ClipPlayerTest, ACurveIsHermiteBetweenItsKeysAndHeldOutside) {
    // A key is time, value, in slope and out slope, and keys may come unsorted. At 2, halfway from
    // (1, 0) to (3, 4), the slope of 4 adds 0.125 * 2 * 4 = 1 to the values' 2, giving 3. The
    // infinite slope holds 4 until the key at 5.
    Lua(R"(
        local curve = Engine.AnimationCurve({Vector4(3, 4, 0, math.huge), Vector4(1, 0, 0, 4)})
        curve:AddKey(5, 9)
        for time, value in pairs({[0] = 0, [2] = 3, [3] = 4, [4.9] = 4, [5] = 9, [99] = 9}) do
            assert(curve:Evaluate(time) == value, time)
        end
        assert(curve:Evaluate(0 / 0) == 0 and Engine.AnimationCurve():Evaluate(1) == 0)
    )");
}

TEST_F(ClipPlayerTest, AClipMovesAChannelAndRaisesItsEventsOncePerLap) {
    AddResources({{"slide.json", ToBytes(R"({"type": "AnimationClip", "loop": true,
        "tracks": [{"path": "Arm", "property": "localPosition.y",
                    "curve": {"keys": [[0, 0, 8, 8], [1, 8, 8, 8]]}}],
        "events": [{"time": 0, "method": "FinishCallback"},
                   {"time": 0.5, "method": "FinishCallback"}]})")}});
    SetGlobal("o", Build(R"({"name": "Doll", "children": [{"name": "Arm"}], "components": [
        {"type": "ClipPlayer", "clips": [{"asset": "slide"}]}, {"type": "ClipAnimation"}]})"));
    Lua(R"(player, arm, events = o:GetComponent(Engine.ClipPlayer), o.transform:Find("Arm"), 0
           arm.localPosition = Vector3(3, 0, 0)
           o:GetComponent(ClipAnimation).finishedCallBack = function() events = events + 1 end)");
    // The second lap is then at 0.25, so y is 8 * 0.25 = 2, and the events at 0, 0.5 and 0 again
    // make three.
    RunSeconds(1.25);
    Lua(R"(assert(events == 3 and arm.localPosition == Vector3(3, 2, 0))
           local state = LuaHelper.GetAnimationState(player, "slide"); state.loop, state.speed = false, 2)");
    // At double speed this covers the last 0.75 of the lap: one more event, then a stop on the end
    // value.
    RunSeconds(0.5);
    Lua("assert(events == 4 and arm.localPosition.y == 8 and not player.isPlaying)");
}

TEST_F(ClipPlayerTest, ATrackThatNamesNoNumberIsRefused) {
    AddResources({{"bad.json", ToBytes(R"({"type": "AnimationClip",
                                           "tracks": [{"property": "localPosition.w"}]})")}});
    Lua("assert(not Engine.Resources.Load('bad'))");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Transform.localPosition.w")));
}

}  // namespace
}  // namespace tarvo
