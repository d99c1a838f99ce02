/*
 * Runs interface helpers on a live canvas: a screen mask, gray and outlined panels, a timed guide,
 * a version label and several layout helpers. The tests build objects in code or from JSON, let
 * time pass, and check pixels, transforms, text or Lua values. An object reaches Lua through
 * SetGlobal, and Lua globals set in one chunk are read by the next. Whether a check comes before
 * or after the first frame is often the point, so frames must not be added or moved freely.
 */
#include "engine/scene/app.h"
#include "framework/assets/app_config.h"
#include "framework/ui/controls/guide_image_player.h"
#include "framework/ui/controls/screen_mask.h"
#include "framework/ui/controls/show_version_text.h"
#include "framework/ui/controls/tiled_circle_lay_out.h"
#include "framework/ui/controls/u_panel_gray.h"
#include "framework/ui/graphics/t_image.h"
#include "tests/support/gestures.h"

namespace tarvo {
namespace {

using OverlaysTest = UiTest;
using LayoutHelpersTest = UiTest;

TEST_F(OverlaysTest, AScreenMaskShrinksOntoItsTargetAndClosesThere) {
    Resize(375, 750);
    Add<Image>({0, 0, 375, 750}).SetColor(ToColor(kGreen));
    SceneObject& mask =
        Build(R"({"name": "Guide", "active": false, "rect": {"sizeDelta": [375, 750]},
        "components": [{"type": "ScreenMask", "maskBtn": {"ref": "Hole"}},
                       {"type": "ShaderAnimation", "shaderName": "width", "duration": 0.25}],
        "children": [{"name": "Hole", "components": [{"type": "TEmptyGraphic"}, {"type": "TButton"}]}]})",
              &canvas->GetTransform());
    SetGlobal("o", mask);
    Lua("o:GetComponent(ScreenMask):Show(Vector3(100, 200, 0), 160, true, function() done = true "
        "end)");
    EXPECT_THAT(Shot().At(200, 200), Shows(kGreen));
    RunSeconds(0.5);
    const Picture shrunk = Shot();
    // The hole has come to rest with its edge between 38 and 52 pixels from its centre at (100,
    // 200). Beyond it the green sheet is darkened, not hidden.
    EXPECT_THAT(shrunk.At(138, 200), Shows(kGreen));
    EXPECT_THAT(shrunk.At(152, 200), Shows({0, 135, 0, 255}));
    Click({300, 600});
    EXPECT_TRUE(mask.IsActive());
    Click({100, 200});
    EXPECT_FALSE(mask.IsActive());
    EXPECT_EQ(Eval("done"), "true");
}

TEST_F(OverlaysTest, AGrayPanelWaitsForItsFirstFrameAndRestoresItsColours) {
    auto& image = Add<TXImage>({0, 0, 100, 100});
    auto& animated = Add<TXImage>({100, 0, 100, 100});
    auto& button = animated.GetSceneObject().AddComponent<TButton>();
    // The graphic that shares its object with this Animation button stays red while the plain
    // image turns gray.
    button.transition = Transition::Animation;
    auto& panel = Add<UPanelGray>();
    for (Graphic* graphic : {&image, &animated}) {
        graphic->SetColor(ToColor(kRed));
        // The stored colour differs from the current one, so a restored graphic can be told from
        // one that was left alone.
        panel.AddGraphic(*graphic, ToColor(kBlue));
    }
    panel.selectables = {button};
    panel.SetGray(true);
    // The change is held back until a frame runs, so the button still reacts here and stops once
    // Shot has been taken.
    EXPECT_TRUE(button.IsInteractable());
    const Picture gray = Shot();
    EXPECT_EQ(gray.At(50, 50).r, gray.At(50, 50).g);
    EXPECT_THAT(gray.At(150, 50), Shows(kRed));
    EXPECT_FALSE(button.IsInteractable());

    // Switching the outline on and off also ends the gray state: blue, the colour given to
    // AddGraphic, appears and the button reacts again.
    panel.SetOutline(true);
    panel.SetOutline(false);
    EXPECT_THAT(Shot().At(150, 50), Shows(kBlue));
    EXPECT_TRUE(button.IsInteractable());
    EXPECT_EQ(panel.RemoveGraphic(&animated), 1);
}

TEST_F(OverlaysTest, AnOutlineBeforeTheFirstFrameRecoloursAtOnceAndSwitchesOffLater) {
    auto& image = Add<TXImage>({0, 0, 100, 100});
    auto& button = image.GetSceneObject().AddComponent<TButton>();
    image.SetColor(ToColor(kRed));
    auto& panel = Add<UPanelGray>();
    panel.AddGraphic(image, ToColor(kRed));
    panel.selectables = {button};
    panel.OutlineColor = ToColor(kBlue);
    panel.SetOutline(true);
    // The graphic is recoloured at once, but the button is blocked only after a frame. Once that
    // frame has passed, switching off acts on both immediately.
    EXPECT_EQ(ToColor32(image.GetColor()), kBlue);
    EXPECT_TRUE(button.IsInteractable());
    RunFrames();
    EXPECT_FALSE(button.IsInteractable());
    panel.SetOutline(false);
    EXPECT_EQ(ToColor32(image.GetColor()), kRed);
    EXPECT_TRUE(button.IsInteractable());
}

TEST_F(OverlaysTest, AGuideFinishesWhenItsLastItemShows) {
    auto& guide = Add<GuideImagePlayer>();
    guide.playList = {Place({}), Place({}), Place({})};
    guide.delays = {1, 2};
    guide.AutoPlay = true;
    std::vector<double> finished;
    guide.PlayFinish = [&, start = Time::Now()] { finished.push_back(Time::Now() - start); };
    guide.SetEnabled(false);
    guide.SetEnabled(true);
    RunSeconds(0.5);
    EXPECT_FALSE(guide.playList[1]->IsActive());
    // Skipping at 0.5 s cuts the first delay short: the second item shows now, its delay of 2 s
    // follows, and the last item shows at 0.5 + 2 = 2.5 s. The long run afterwards would reveal a
    // second finish.
    guide.PlayNext();
    RunSeconds(6);
    EXPECT_THAT(finished, ElementsAre(2.5));
}

TEST_F(OverlaysTest, TheVersionLabelAddsTheContentsThirdNumber) {
    App::version = "1.4.2";
    AppConfig::instance = std::make_shared<AppConfig>();
    // The bracketed number is the third part of the content version, 37 in 1.4.37.5. With just two
    // parts, as in 1.4, the brackets are left out.
    for (const auto& [version, text] : {std::pair{"1.4.37.5", "v1.4.2(37)"}, {"1.4", "v1.4.2"}}) {
        AppConfig::instance->version = version;
        auto& label = Add<TText>();
        Add<ShowVersionText>().label = label;
        RunFrames();
        EXPECT_EQ(label.GetText(), text);
    }
}

TEST_F(LayoutHelpersTest, RepeatedChildrenAreReusedAndLaidOutAtOnce) {
    SetGlobal("o", Build(R"({"name": "Row", "components": [{"type": "HorizontalLayoutGroup"},
        {"type": "VariedChildren", "cbase": {"ref": "Item"}}],
        "children": [{"name": "Item", "components": [{"type": "ReferGameObjects"}]}]})"));
    // No frame runs in this chunk, so the distance of 100 shows that SetCount lays the row out
    // itself. Shrinking keeps the surplus items inactive, which is why GetItem(2) still finds one.
    // A count of 0 switches off the row's object and leaves the item's own flag set.
    Lua(R"(local row = o:GetComponent(VariedChildren)
        row:SetCount(3); row:SetCount(1); row:SetCount(2)
        assert(row:GetItem(1).transform.localPosition.x == row:GetItem(0).transform.localPosition.x + 100)
        assert(not row:GetItem(2).sceneObject.active and row:GetItem(3) == nil)
        row:SetCount(0)
        assert(not o.active and row:GetItem(1).sceneObject.active))");
}

TEST_F(LayoutHelpersTest, FollowersInACopyTakeThatCopysSizeAndPlace) {
    SetGlobal("original", Build(R"({"name": "Pair", "children": [{"name": "Dog"},
        {"name": "Lead", "components": [
          {"type": "UIChildSizeMgr", "follows": [{"follower": {"ref": "Lead"}, "followWidth": false},
             {"follower": {"ref": "Dog"}, "padding": {"left": 10, "right": 20, "top": 5}}]},
          {"type": "UIChildTransformMgr", "follows": [
             {"obj": {"ref": "Dog"}, "followPosition": true, "posOffset": [5, 0, 0]}]}]}]})"));
    Lua("local copy = Engine.Instantiate(original).transform\n"
        "lead, dog = copy:Find('Lead'), copy:Find('Dog')\n"
        "lead.sizeDelta = Vector2(300, 100); lead.localPosition = Vector3(40, 0, 0)");
    RunFrames();
    // Dog is 300 + 10 + 20 = 330 wide and 100 + 5 = 105 high, and sits at 40 + 5 = 45. As it is
    // followed already, KeepPosFollow must not add a second entry. Disabling the manager
    // deactivates it.
    Lua("assert(dog.sizeDelta.x == 330 and dog.sizeDelta.y == 105 and dog.localPosition.x == 45)\n"
        "local m = lead.sceneObject:GetComponent(UIChildTransformMgr)\n"
        "m:KeepPosFollow(dog.sceneObject); m.enabled = false\n"
        "assert(#m.follows == 1 and not dog.sceneObject.active)");
}

TEST_F(LayoutHelpersTest, AFollowerUnderAScaledParentKeepsItsPlaceAndThenMovesWithItsLeader) {
    SetGlobal("pair", Build(R"({"name": "Pair", "children": [
        {"name": "Lead", "components": [{"type": "UIChildTransformMgr"}]},
        {"name": "Half", "children": [{"name": "Dog"}]}]})"));
    // The second result of near is the actual position, which assert prints as its message on
    // failure.
    Lua(R"(lead, dog = pair.transform:Find('Lead'), pair.transform:Find('Half/Dog')
        pair.transform:Find('Half').localScale = Vector3(0.5, 0.5, 1)
        lead.localPosition = Vector3(10, 20, 0); dog.localPosition = Vector3(40, 30, 0)
        lead.sceneObject:GetComponent(UIChildTransformMgr):KeepPosFollow(dog.sceneObject)
        function near(x, y)
            local p = dog.localPosition
            return math.abs(p.x - x) < 1e-3 and math.abs(p.y - y) < 1e-3, p.x .. ", " .. p.y
        end)");
    RunFrames();
    Lua("assert(near(40, 30))");
    // Lead moves by 10, which is 10 / 0.5 = 20 local units under the half-scale parent, so Dog
    // goes from 40 to 60.
    Lua("lead.localPosition = Vector3(20, 20, 0)");
    RunFrames();
    Lua("assert(near(60, 30))");
}

TEST_F(LayoutHelpersTest, ChildrenOnAnArcStartToTheRightOfTheMiddleOne) {
    auto& arc = Add<TiledCircleLayOut>();
    for (int i = 0; i < 3; ++i) Place({}, &arc);
    arc.ReLayout();
    const Vector3 expected[]{{10, 0.25f, 0}, {0, 0, 0}, {-10, 0.25f, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_LT(glm::distance(arc.GetTransform().GetChild(i).LocalPosition(), expected[i]), 0.01);
    }
}

}  // namespace
}  // namespace tarvo
