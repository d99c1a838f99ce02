/*
 * Tests scene components that act on their object from frame to frame: effects copied from a
 * template, material changes, scale correction, quality levels and followers. Much of their work
 * happens in the frame update, so the tests run frames between a change and its check. The effect
 * tests share a fixture with one reference and one template, while the other suites build their
 * objects in the test itself.
 */
#include "framework/scene/effect_reference.h"
#include "framework/scene/lod_ctrl.h"
#include "framework/scene/model_helpers.h"
#include "tests/support/pixels.h"

namespace tarvo {
namespace {

// A reference, `effect` to scripts, under a canvas of order 10. Its template has a renderer of
// order 3, and an inactive child with a reference of its own.
class EffectReferenceTest : public PixelTest {
protected:
    // effect is initialised before this body runs, although it is declared last, so it can be used
    // here. The inner reference has no refer and is inactive, so it makes no copy of its own.
    EffectReferenceTest() {
        canvas->sortingOrder = 10;
        SceneObject& spark = SceneObject::Create("Spark");
        spark.SetTemplate(true);
        spark.AddComponent<SpriteRenderer>().sortingOrder = 3;
        SceneObject& inner = SceneObject::Create("Inner", &spark.GetTransform());
        inner.SetActive(false);
        inner.AddComponent<EffectReference>();
        effect.refer = spark;
        SetGlobal("effect", effect);
    }

    // Enabling builds a new copy, which takes one frame to appear and a second to become active,
    // so three frames are enough.
    void Restart() {
        effect.SetEnabled(false);
        effect.SetEnabled(true);
        RunFrames(3);
    }

    int Order() const { return effect._instance->GetComponent<Renderer>()->sortingOrder; }
    SceneObject& Inner() const {
        return effect._instance->GetTransform().GetChild(0).GetSceneObject();
    }

    EffectReference& effect = Add<EffectReference>();
};

TEST_F(EffectReferenceTest, EveryEnablingMakesAFreshCopyInTheCanvassOrder) {
    Lua("made = 0; effect.createEvent = function() made = made + 1 end");
    RunFrames();
    ASSERT_TRUE(effect._instance);
    EXPECT_FALSE(effect._instance->IsActive());
    RunFrames();
    EXPECT_TRUE(effect._instance->IsActiveInHierarchy());
    // The canvas's 10 plus the template's own 3.
    EXPECT_EQ(Order(), 13);

    effect.startAutoOrder = 2;
    Restart();
    EXPECT_EQ(Order(), 11);
    effect.isForceOrder = true;
    // With a forced order, SetOrder gives the present copy exactly 5, and the copy made at the
    // next start gets 10 + 5 = 15.
    SetRendererQueue::SetOrder(effect.GetSceneObject(), 5);
    EXPECT_EQ(Order(), 5);
    Restart();
    EXPECT_EQ(Order(), 15);
    // The first enabling and two restarts make three copies. One child is left, so a restart also
    // removes the copy before it.
    EXPECT_EQ(Eval("made"), "3");
    EXPECT_EQ(effect.GetTransform().Children().size(), 1u);
}

TEST_F(EffectReferenceTest, ARequestToHideHoldsUnlessThereIsADelay) {
    // The request comes before there is a copy, and still applies once the copy has been made.
    Lua("effect:SetChildrenActive(false)");
    RunFrames(5);
    EXPECT_FALSE(effect._instance->IsActive());
    effect.delay = 0.5f;
    Restart();
    // The three frames of Restart have already passed, so 0.4 leaves room below the delay of 0.5.
    RunSeconds(0.4);
    EXPECT_FALSE(effect._instance->IsActive());
    RunSeconds(0.2);
    EXPECT_TRUE(effect._instance->IsActive());
}

TEST_F(EffectReferenceTest, TheCopyTakesItsOwnersLayerOrTheForcedOne) {
    effect.GetSceneObject().SetLayer(7);
    RunFrames(2);
    EXPECT_EQ(effect._instance->Layer(), 7);
    // The owner's layer goes to the copy's top object and not to the objects below it, unlike a
    // layer set by name through LuaHelper.
    EXPECT_EQ(Inner().Layer(), 0);

    // The second name moves the present copy, but the first stays stored as layerName, so the next
    // copy is back on Glow.
    Lua("LuaHelper.SetLayer(effect.transform, 'Glow'); LuaHelper.SetLayer(effect.transform, 'UI')");
    EXPECT_EQ(Inner().Layer(), LayerNamed("UI"));
    Restart();
    EXPECT_EQ(Inner().Layer(), LayerNamed("Glow"));
    EXPECT_EQ(Inner().GetComponent<EffectReference>()->layerName, "Glow");
}

TEST_F(EffectReferenceTest, ScriptsAreToldWhyThereIsNoInstance) {
    effect.refer = nullptr;
    EXPECT_EQ(Eval("effect.instance"), "nil");
    EXPECT_THAT(TakeErrors(), ElementsAre("EffectReference.refer(Part)  is null"));
    // After this the test goes through the script's global alone and leaves the C++ reference
    // untouched.
    Destroy(effect.GetSceneObject());
    RunFrames();
    EXPECT_THAT(LuaError("return effect.instance"),
                HasSubstr("EffectReference is null，该对象已经被释放"));
}

using ModelHelpersTest = EngineTest;

TEST_F(ModelHelpersTest, ScrollingLeavesTheSharedMaterialAlone) {
    SceneObject& model = SceneObject::Create("Model");
    auto& renderer = model.AddComponent<MeshRenderer>();
    auto& switcher = model.AddComponent<MaterialSwitcher>();
    const auto shared = Material::OfShader("Unlit/Opaque");
    switcher.mats = {nullptr, shared};
    EXPECT_EQ(switcher.SwitchMat(1), shared);
    // An index past the end gives null and leaves the renderer's material as it was, while a
    // negative one throws.
    EXPECT_EQ(switcher.SwitchMat(2), nullptr);
    EXPECT_THROW(switcher.SwitchMat(-1), Error);
    EXPECT_EQ(renderer.SharedMaterial(), shared);

    model.AddComponent<UVAnimation>().uSpeed = 0.5f;
    RunSeconds(2);
    // 0.5 a second for 2 seconds makes 1. The renderer now has a material of its own, which is why
    // shared stays at 0.
    EXPECT_EQ(renderer.SharedMaterial()->TextureOffset("_MainTex"), Vector2(1, 0));
    EXPECT_EQ(shared->TextureOffset("_MainTex"), Vector2(0));
}

TEST_F(ModelHelpersTest, AMirroredParentIsUndoneOnce) {
    Transform& parent = SceneObject::Create("Parent").GetTransform();
    parent.SetLocalScale({-2, 1, 1});
    auto& label = SceneObject::Create("Label", &parent).AddComponent<ForceScale>();
    RunFrames(2);
    // The sign is undone but not the size, so the result is -1 and not -0.5. Two frames run
    // because a second flip would bring it back to 1.
    EXPECT_EQ(label.GetTransform().LocalScale(), Vector3(-1, 1, 1));
}

using QualityLevelTest = EngineTest;

TEST_F(QualityLevelTest, EachKindShowsAtItsLevels) {
    using enum LODCtrlType;
    // The first pair is spelled out because the bare braces after it take their type from it.
    for (const auto& [type, expected] :
         {std::pair{Only, "-+-"}, {GreaterEqualThan, "-++"}, {LessEqualThan, "++-"}}) {
        SceneObject& object = SceneObject::Create("Detail");
        auto& control = object.AddComponent<LODCtrl>();
        control.type = type;
        control.showLevel = LODLevel::Medium;
        std::string shown;
        for (const char* level : {"0", "1", "2"}) {
            Lua(std::string("LODCtrl.SetLODLevel(") + level + ")");
            shown += object.IsActive() ? '+' : '-';
        }
        // Medium is level 1, so the middle sign is the control's own level, with the lower level
        // to its left and the higher to its right.
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(Shader::globalLevel, 400);
        Destroy(object);
        RunFrames();
    }
}

TEST_F(QualityLevelTest, OnlyWhatTheLevelHidIsShownAgain) {
    // The level is High before the controls exist, so the renderer is on when the level drops to
    // Medium.
    LODCtrl::SetLODLevel(LODLevel::High);
    SceneObject& hidden = SceneObject::Create("Hidden");
    hidden.AddComponent<LODCtrl>().showLevel = LODLevel::Low;
    // Switched off by hand and not by the level, so no later change of level may switch it on.
    hidden.SetActive(false);
    SceneObject& model = SceneObject::Create("Model");
    auto& renderer = model.AddComponent<MeshRenderer>();
    // The null entry must be skipped. The control disables the listed component and leaves its
    // object active.
    model.AddComponent<LODCtrlMono>().monos = std::vector<Ref<Object>>{nullptr, &renderer};

    LODCtrl::SetLODLevel(LODLevel::Medium);
    EXPECT_FALSE(renderer.IsActiveAndEnabled());
    EXPECT_TRUE(model.IsActive());
    LODCtrl::SetLODLevel(LODLevel::High);
    EXPECT_TRUE(renderer.IsActiveAndEnabled());
    EXPECT_FALSE(hidden.IsActive());
}

using FollowersTest = EngineTest;

TEST_F(FollowersTest, AnObjectKeepsToItsTargetAndTurnsWithItsCamera) {
    Transform& root =
        Build(R"({"name": "Root", "transform": {"localPosition": [5, 0, 0]}, "children": [
        {"name": "Eye", "transform": {"localEulerAngles": [0, 40, 0]}, "components": [{"type": "Camera"}]},
        {"name": "Sign", "transform": {}, "components": [
            {"type": "FaceToCamera", "toCamera": {"ref": "Eye"}},
            {"type": "FollowGameObject", "target": {"ref": "Eye"}, "offset": [0, 2, 0]}]}]})")
            .GetTransform();
    root.Find("Eye")->SetLocalPosition({1, 1, 1});
    RunFrames();
    // Root's (5, 0, 0), Eye's (1, 1, 1) and the offset (0, 2, 0) add up to this.
    EXPECT_EQ(root.Find("Sign")->Position(), Vector3(6, 3, 1));
    EXPECT_NEAR(root.Find("Sign")->EulerAngles().y, 40, 0.01);

    DestroyNow(root.Find("Eye")->GetSceneObject());
    RunFrames();
    // With its target destroyed, the follower stays where it was.
    EXPECT_EQ(root.Find("Sign")->Position(), Vector3(6, 3, 1));
}

}  // namespace
}  // namespace tarvo
