#include <cmath>

#include "framework/ui/animation/animation_tool.h"
#include "framework/ui/animation/appearance_animations.h"
#include "framework/ui/animation/list_animations.h"
#include "tests/support/fixture.h"

namespace tarvo {
namespace {

Routine HideAndNoteTheFrame(Ref<SceneObject> o, std::int64_t* frame) {
    co_await AnimationTool::YieldHideObjectWithAlpha(o, 0.25f);
    *frame = Time::Frame();
}

Routine Destroying(Ref<SceneObject> o) {
    co_await AnimationTool::YieldDestroyObjectWithAlpha(o, 1);
}

class AnimationTargetsTest : public EngineTest {
protected:
    // `o` is the object, `t` its transform and `a` its last component.
    SceneObject& Make(const std::string& components) {
        SceneObject& object =
            Build(R"({"name": "o", "rect": {}, "components": [)" + components + "]}");
        SetGlobal("o", object);
        SetGlobal("t", object.GetTransform());
        SetGlobal("a", *object.Components().back());
        return object;
    }
};

TEST_F(AnimationTargetsTest, EachTweenWritesItsOwnProperty) {
    const struct {
        const char* components;
        float value;
        const char* check;
    } cases[] = {
        {R"({"type": "ScaleAnimation"})", 2, "t.localScale == Vector3(1.5, 1.5, 1.5)"},
        {R"({"type": "RotateAnimation", "to": [0, 0, 180]})", 0.5,
         "math.abs(t.localEulerAngles.z - 90) < 0.01"},
        {R"({"type": "LineAnimation", "isLockAxes": [1, 0.5, 1], "to": [4, 4, 4]})", 2,
         "t.localPosition == Vector3(7, 8, 7)"},
        {R"({"type": "RTLineAnimation", "isLockAxes": [0, 1, 0], "to": [4, 4, 4]})", 0.5,
         "t.localPosition == Vector3(2, 7, 7)"},
        {R"({"type": "BezierLineAnimation", "cross": [0, 8], "to": [8, 0]})", 0.5,
         "t.localPosition == Vector3(2, 4, 0)"},
        {R"({"type": "FantasyLineAnimation", "to": [8, 0], "IsLineDirection": true,
             "fantasyCurveRange": 0.5, "fantasyCurve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}})",
         0.5, "t.localPosition == Vector3(4, 2, 7) and math.abs(t.localEulerAngles.z - 45) < 0.01"},
        {R"({"type": "AlphaGroup"}, {"type": "AlphaAnimation"})", 1.5,
         "o:GetComponent(Engine.AlphaGroup).alpha == -0.5"},
        {R"({"type": "Image"}, {"type": "ColorAnimation", "to": [1, 0, 0]})", 2,
         "a.sprite[1].color == Color(1, 0, 0, 1)"},
        {R"({"type": "MeshRenderer"}, {"type": "MatColorAnimation", "to": [0, 0, 1]})", 0.5,
         "a.render.material:GetColor('_Color') == Color(0.5, 0.5, 1, 1)"},
        {R"({"type": "MeshRenderer"}, {"type": "MatUVAnimation", "uSpeed": 2, "to": 9})", 1,
         "a.render.material:GetTextureOffset('_MainTex') == Vector2(2, 0)"},
        {R"({"type": "ShaderAnimation", "mat": {}, "shaderName": "_A"})", 2,
         "a.mat:GetFloat('_A') == 2"},
        {R"({"type": "ShaderAnimation", "mat": {}, "shaderName": "_A", "animationType": "Vector"})",
         0.5, "a.mat:GetVector('_A') == Vector4(0.5, 0.5, 0.5, 0)"},
        {R"({"type": "AlphaAnimation"})", 0.5, "'no target is no error'"},
        {R"({"type": "MatUVAnimation"})", 0.5, "not a.render"},
    };
    for (const auto& [components, value, check] : cases) {
        SCOPED_TRACE(components);
        SceneObject& object = Make(components);
        object.GetTransform().SetLocalPosition(Vector3(7));
        object.GetComponent<TTweenAnimation>()->Play();
        object.GetComponent<TTweenAnimation>()->TweenPlayIntervarl(value);
        Lua(std::string("assert(") + check + ")");
    }
}

TEST_F(AnimationTargetsTest, AnImageTakesEachFramesSizeAndPivot) {
    SceneObject& o = Make(R"({"type": "Image"}, {"type": "ImageAnimation", "image": {"ref": ""}})");
    const auto sprite = Sprite::Of(std::make_shared<Texture>(Picture(8, 4)));
    sprite->pivot = {2, 4};
    o.GetComponent<ImageAnimation>()->sprites = {nullptr, sprite};
    Lua("a:Play(); a:ShowFrame(1.9); a:ShowFrame(-1); a:ShowFrame(2)");
    EXPECT_EQ(o.GetTransform().GetRect(), (Rect{-2, -4, 8, 4}));
    EXPECT_THAT(TakeErrors(), ElementsAre("sprites out of size 2 2"));
}

TEST_F(AnimationTargetsTest, AClockAlignedTextStartsWhereTheClockSays) {
    // From the start of a cycle of the three texts: the clock runs on from the tests before.
    constexpr double kCycle = 3 / 4.0;
    RunSeconds(std::ceil(Time::UnscaledNow() / kCycle) * kCycle - Time::UnscaledNow() + 1.25);
    SceneObject& o = Make(R"({"type": "Text"}, {"type": "TextAnimation", "text": {"ref": ""},
        "texts": ["a", "b", "c"], "fps": 4, "isAutoPlay": true, "clockAlign": true})");
    RunFrames();
    EXPECT_EQ(o.GetComponent<Text>()->GetText(), "c");
}

TEST_F(AnimationTargetsTest, AShakeRunsInRealTimeAndPutsItsObjectBack) {
    Transform& t = Make(R"({"type": "ShakeAnimation", "shakeRange": 5})").GetTransform();
    Lua("t.localPosition = Vector3(1, 2, 3); a:Stop(); a:Play(); Engine.Time.timeScale = 0");
    RunFrames(3);
    EXPECT_NEAR(glm::distance(t.LocalPosition(), Vector3(1, 2, 3)), 5, 0.001);
    Lua("a:Stop()");
    EXPECT_EQ(t.LocalPosition(), Vector3(1, 2, 3));
}

TEST_F(AnimationTargetsTest, TheToolHidesShowsAndDestroysAfterItsTween) {
    const Ref<SceneObject> o = Make(R"({"type": "AlphaGroup"})");
    const AlphaGroup& group = *o->GetComponent<AlphaGroup>();
    AnimationTool::HideObjectWithAlpha(o, 1);
    RunFrames(33);
    EXPECT_FLOAT_EQ(group.Alpha(), 1 - (1.7f * 0.5f - 0.7f * 0.25f));
    RunFrames(32);
    EXPECT_TRUE(!o->IsActive() && group.Alpha() == 0);

    AnimationTool::HideObjectWithScale(o, 0.25f, 2, 0);
    EXPECT_TRUE(o->IsActive());
    RunSeconds(0.5);
    EXPECT_FALSE(o->IsActive());
    EXPECT_EQ(o->GetTransform().LocalScale(), Vector3(2, 2, 1));

    AnimationTool::ShowObjectWithAlpha(o, 0.25f);
    AnimationTool::Scale(o, 0.25f, 3, -1);
    EXPECT_EQ(o->GetTransform().LocalScale(), Vector3(2, 2, 1));
    RunSeconds(0.5);
    EXPECT_TRUE(group.Alpha() == 1 && o->GetTransform().LocalScale() == Vector3(3, 3, 1));

    AnimationTool::HideObjectWithScale(o, 5, 1, 0);
    AnimationTool::DestroyObjectWithAlpha(o, 0.25f);
    RunSeconds(0.5);
    EXPECT_FALSE(o);
    AnimationTool::Alpha(o, 1, 0, 1);
}

TEST_F(AnimationTargetsTest, AnAwaitedHelperEndsItsWorkEvenIfTheOneWhoWaitsIsGone) {
    const Ref<SceneObject> o = Make(R"({"type": "AlphaGroup"})");
    Component& caller = SceneObject::Create("Caller").AddComponent<AlphaGroup>();
    std::int64_t resumed = -1;
    caller.StartRoutine(HideAndNoteTheFrame(o, &resumed));
    for (int frame = 0; frame < 64 && o->IsActive(); ++frame) RunFrames();
    ASSERT_FALSE(o->IsActive());
    EXPECT_EQ(resumed, Time::Frame()) << "the caller goes on in the frame of the hide";

    o->SetActive(true);
    const Ref<SceneObject> gone = caller.GetSceneObject();
    caller.StartRoutine(Destroying(o));
    RunSeconds(0.5);
    Destroy(*gone);
    RunSeconds(1);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(o) << "destroyed after its fade although its caller went first";
}

TEST_F(AnimationTargetsTest, APopupReplaysWhenEnabledAndAGroupRevertsItsTweens) {
    Make(R"({"type": "PopupAnim"}, {"type": "AnimGroup", "anims": [null]})");
    RunSeconds(0.5);
    Lua(R"(group = o:GetComponent(Engine.AlphaGroup)
           assert(group.alpha == 1 and t.localScale.x == 1)
           o:SetActive(false); o:SetActive(true)
           assert(group.alpha == 0 and t.localScale.x == 0.5)
           a:Play()
           a.anims = {o:GetComponent(ScaleAnimation), o:GetComponent(AlphaAnimation)}
           a:SetDuration(0.25); a:Revert()
           assert(group.alpha == 1 and t.localScale.x == 1))");
    RunFrames(17);
    Lua("assert(group.alpha == 0 and t.localScale.x == 0.5)");
}

}  // namespace
}  // namespace tarvo
