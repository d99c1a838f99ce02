#include "engine/content/bundle.h"
#include "engine/reflect/class.h"
#include "framework/scene/spine_ctrl.h"
#include "framework/ui/graphics/t_pixel_mask.h"
#include "tests/support/pixels.h"

namespace tarvo {
namespace {

// A red body of 40 x 40 around the origin, and a hand of 10 x 10 that is 30 along the arm.
constexpr std::string_view kDoll = R"({"type": "SkeletonData", "texture": {"asset": "parts"},
    "bones": [{"name": "wrist", "parent": "arm", "position": [30, 0]},
              {"name": "arm", "parent": "hip"}, {"name": "hip"}],
    "slots": [{"name": "body", "bone": "hip", "attachment": "coat"},
              {"name": "hand", "bone": "wrist", "attachment": "open"}],
    "skins": {
        "default": [{"slot": "body", "name": "coat", "region": [1, 1, 2, 2], "scale": [20, 20]}],
        "gloves": [{"slot": "hand", "name": "open", "region": [5, 1, 2, 2], "scale": [5, 5]}]},
    "clips": [
        {"name": "raise", "switches": [{"time": 1, "slot": "body"}], "curves": [
            {"target": "arm", "property": "Rotation",
             "curve": {"keys": [[0, 0, 90, 90], [1, 90, 90, 90]]}}]},
        {"name": "lower", "duration": 1, "curves": [
            {"target": "arm", "property": "Rotation", "curve": {"keys": [[0, 330, 0, 0]]}}]}]})";

class SkeletonGraphicTest : public PixelTest {
protected:
    static std::shared_ptr<SkeletonData> Load(std::string_view json) {
        Picture parts(8, 4, kRed);
        for (int i = 0; i < 16; ++i) parts.At(4 + i % 4, i / 4) = kGreen;
        AddResources({{"parts.png", EncodePng(parts)}, {"doll.json", ToBytes(json)}});
        return Resources::Load<SkeletonData>("doll");
    }

    // `g` is the graphic and `c` its control; `angle()` is that of the arm.
    SkeletonGraphic& Make(const Component* parent = nullptr) {
        auto& graphic = Add<SkeletonGraphic>({0, 0, 100, 100}, parent);
        graphic.skeletonData = Load(kDoll);
        auto& control = graphic.GetSceneObject().AddComponent<SpineCtrl>();
        control.spine = graphic;
        SetGlobal("g", graphic);
        SetGlobal("c", control);
        Lua(R"(c:SetFPS(64)
               local wrist = c:GetBoneFollower("wrist").transform
               function angle()
                   local p = wrist.localPosition
                   return math.floor(math.deg(math.atan(p.y, p.x)) + 0.5)
               end)");
        return graphic;
    }
};

TEST_F(SkeletonGraphicTest, ItDrawsItsSkinsInItsPose) {
    Make();
    EXPECT_THAT(Shot().At(50, 50), Shows(kRed));
    EXPECT_THAT(Shot().At(80, 50), Shows(kBlack));
    Lua("c:CombineSkin({'unknown', 'gloves'}); c:SetColor(Color(1, 1, 1, 0.5))");
    EXPECT_THAT(Shot().At(80, 50), Shows({0, 128, 0, 255}));
    Lua("c:Sample('raise', 1); c:SetColor(Color(1, 1, 1, 1))");
    EXPECT_THAT(Shot().At(50, 80), Shows(kGreen));
    EXPECT_THAT(Shot().At(50, 50), Shows(kBlack));
    Lua("c:ClearAnim()");
    EXPECT_THAT(Shot().At(50, 50), Shows(kRed));
}

TEST_F(SkeletonGraphicTest, ItIsMaskedAndGrayedLikeAnyKitGraphic) {
    Make(&Add<TPixelMask>({0, 0, 50, 100})).ChangeGray(1);
    const Picture shot = Shot();
    const Color32 inside = shot.At(40, 50);
    EXPECT_GT(inside.r, 30);
    EXPECT_THAT(inside, Shows({inside.r, inside.r, inside.r, 255}));
    EXPECT_THAT(shot.At(60, 50), Shows(kBlack));
}

TEST_F(SkeletonGraphicTest, ItAdvancesAtItsCappedRateWithoutLosingTime) {
    Make();
    Lua("c:Sample('raise', 0.5); c:SetFPS(4)");
    RunFrames(16);
    EXPECT_EQ(Eval("angle()"), "45");
    Lua("c:PlayAnim('raise', true); c:SetTimeScale(2)");
    RunFrames(15);
    EXPECT_EQ(Eval("angle()"), "0");
    RunFrames();
    EXPECT_EQ(Eval("angle()"), "45");
}

TEST_F(SkeletonGraphicTest, AQueuedClipMixesInTheShortWayRound) {
    Make();
    Lua(R"(ends = 0
           c:PlayAnim("raise", false).onComplete = function() ends = ends + 1 end
           g.state:Queue(0, "lower", true).mixDuration = 1)");
    RunSeconds(1.5);
    EXPECT_EQ(Eval("angle() .. ' ' .. ends"), "30 1");
    Lua("g.state:Current(0).onComplete = function() g:Initialize(true) end");
    RunSeconds(0.5);
    EXPECT_EQ(Eval("angle()"), "0");
}

TEST_F(SkeletonGraphicTest, MistakesAreClearErrors) {
    Make();
    Lua(R"(assert(c:GetBoneFollower("arm") == c:GetBoneFollower("arm"))
           assert(not c:GetBoneFollower("tail") and c:GetDuration("raise") == 1))");
    EXPECT_THAT(LuaError("c:PlayAnim('fly', true)"), HasSubstr("no animation \"fly\""));
    EXPECT_THAT(LuaError("c.spine = nil; c:ClearAnim()"), HasSubstr("not set"));

    for (const auto& [good, bad, message] :
         {std::tuple{R"({"name": "hip"})", R"({"name": "hip", "parent": "wrist"})", "cycle"},
          {R"("parent": "hip")", R"("parent": "knee")", "no bone \"knee\""},
          {R"("name": "lower")", R"("name": "raise")", "two clips"},
          {R"("attachment": "open")", R"("attachment": "fist")", "no skin has \"fist\""}}) {
        std::string json(kDoll);
        EXPECT_FALSE(Load(json.replace(json.find(good), std::string_view(good).size(), bad)));
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(message)));
    }
}

}  // namespace
}  // namespace tarvo
