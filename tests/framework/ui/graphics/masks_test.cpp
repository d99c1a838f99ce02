/*
 * Checks what masks leave visible and what they leave clickable, which are separate results that
 * can differ. Most tests put a large white sheet under one or more pixel masks and probe points on
 * both sides of an expected edge. Others place a sprite renderer in the scene, which a pixel mask
 * clips only with the help of a group. Moving, disabling and destroying masks must update the
 * graphics below them and release their materials.
 */
#include "framework/ui/graphics/renderer_masks.h"
#include "framework/ui/graphics/t_pixel_mask.h"
#include "tests/support/allocations.h"
#include "tests/support/pixels.h"

namespace tarvo {
namespace {

class MaskTest : public PixelTest {
protected:
    // White, and far larger than the screen.
    TXImage& AddSheet(const Component& parent) {
        return Add<TXImage>({-200, -200, 500, 500}, &parent);
    }

    // The sheet is seen and hit at the points inside, and neither at those outside.
    void ExpectShape(std::vector<glm::ivec2> inside, std::vector<glm::ivec2> outside) {
        // The shot comes first, so that the hits below are tested against the layout that was just
        // drawn.
        const Picture shot = Shot();
        for (const glm::ivec2& p : inside) {
            EXPECT_THAT(shot.At(p.x, p.y), Shows(kWhite)) << p.x << ", " << p.y;
            EXPECT_TRUE(dynamic_cast<TXImage*>(Canvas::GraphicAt(p))) << p.x << ", " << p.y;
        }
        for (const glm::ivec2& p : outside) {
            EXPECT_THAT(shot.At(p.x, p.y), Shows(kBlack)) << p.x << ", " << p.y;
            // The cast gives null both for no graphic and for one of another type, so a hit on
            // something else is no failure.
            EXPECT_FALSE(dynamic_cast<TXImage*>(Canvas::GraphicAt(p))) << p.x << ", " << p.y;
        }
    }

    SpriteRenderer& AddEffect(const Component* parent) {
        auto& camera = SceneObject::Create("Eye").AddComponent<Camera>();
        canvas->SetCamera(&camera);
        auto& effect = Add<SpriteRenderer>({0, 0, 100, 100}, parent);
        effect.sprite = Sprite::Of(TextureOf(1, {kGreen}));
        // One pixel at 0.001 pixels per unit is 1000 units wide, so the sprite covers the whole
        // screen.
        effect.sprite->pixelsPerUnit = 0.001f;
        effect.sortingOrder = 5;
        return effect;
    }
};

TEST_F(MaskTest, NestedMasksLeaveWhatIsInsideAllOfThem) {
    auto& outer = Add<TPixelMask>({0, 30, 100, 70});
    auto& middle = Add<TPixelMask>({0, -30, 60, 100}, &outer);
    auto& inner = Add<TPixelMask>({20, 0, 80, 80}, &middle);
    AddSheet(inner);
    // Positions are relative to the parent mask, so the three span x from 0 to 100, 0 to 60 and 20
    // to 100, and y from 30 to 100, 0 to 100 and 0 to 80. They share x from 20 to 60 and y from 30
    // to 80, with the lower edge inside and the upper one outside.
    ExpectShape({{20, 30}, {59, 79}}, {{19, 50}, {60, 50}, {40, 29}, {40, 80}});
    EXPECT_EQ(inner.GetRect(), (Rect{20, 30, 40, 50}));
    EXPECT_EQ(AllocationsOf([] { RunFrames(); }), 0);

    DestroyNow(outer.GetSceneObject());
    EXPECT_THAT(TEffectUtils::ManagedMaterials(), IsEmpty());
}

TEST_F(MaskTest, ARotatedMaskClipsInItsOwnSpace) {
    auto& mask = Add<TPixelMask>({25, 25, 50, 50});
    AddSheet(mask);
    ExpectShape({{27, 27}}, {{50, 82}});
    // Turned by 45 degrees, the square reaches 25 * 1.414 = 35 from its centre along the axes, so
    // (50, 82) comes in while the old corners drop out.
    mask.GetTransform().SetLocalEulerAngles({0, 0, 45});
    ExpectShape({{50, 82}, {18, 50}}, {{27, 27}, {72, 72}});
}

TEST_F(MaskTest, EdgesFadeAndATextureCutsOut) {
    auto& mask = Add<TPixelMask>();
    mask.fade = {0.4f, 0, 0, 0.2f};
    mask.fadePower = {2, 0, 0, 0};
    mask.SetTexture(TextureOf(2, {{}, kWhite, kWhite, kWhite}));
    AddSheet(mask);
    const Picture shot = Shot();
    EXPECT_THAT(shot.At(25, 25), Shows(kBlack));
    EXPECT_THAT(shot.At(55, 0), Shows(kWhite));
    EXPECT_THAT(shot.At(0, 55), Shows(kWhite));
    // This point is 20 pixels below the top, half of the 40 pixel fade, and the power of 2 makes
    // that 0.25 * 255 = 64. The next one is halfway through the right fade of 20 pixels, which is
    // linear, hence 128.
    EXPECT_NEAR(shot.At(25, 80).r, 64, 5);
    EXPECT_NEAR(shot.At(90, 25).r, 128, 8);
}

TEST_F(MaskTest, ADisabledMaskStillClipsButNoLongerRefusesHits) {
    auto& mask = Add<TPixelMask>({0, 0, 50, 100});
    TXImage& sheet = AddSheet(mask);
    RunFrames();
    mask.SetEnabled(false);
    EXPECT_THAT(Shot().At(75, 50), Shows(kBlack));
    EXPECT_EQ(Canvas::GraphicAt({75, 50}), &sheet);
}

TEST_F(MaskTest, AGraphicFollowsItsNewParentEvenOnceItsOldMaskIsGone) {
    auto& left = Add<TPixelMask>({0, 0, 50, 100});
    auto& right = Add<TPixelMask>({50, 0, 50, 100});
    TXImage& sheet = AddSheet(left);
    sheet.GetTransform().SetParent(&right.GetTransform());
    ExpectShape({{75, 50}}, {{25, 50}});
    EXPECT_THAT(left.ManagedMaterials(), IsEmpty());

    // The sheet changes parents while inactive and its mask is destroyed meanwhile, so it must
    // look for its mask anew on activation.
    sheet.GetSceneObject().SetActive(false);
    sheet.GetTransform().SetParent(&canvas->GetTransform());
    DestroyNow(right.GetSceneObject());
    sheet.GetSceneObject().SetActive(true);
    ExpectShape({{25, 50}, {75, 50}}, {});
}

TEST_F(MaskTest, MasksThatSwapPlacesDoNotChaseEachOther) {
    auto& first = Add<TPixelMask>();
    auto& second = Add<TPixelMask>({0, 0, 50, 50}, &first);
    // The inner mask is detached first, since a parent cannot be put under its own child.
    second.GetTransform().SetParent(nullptr);
    first.GetTransform().SetParent(&second.GetTransform());
    RunFrames();
    EXPECT_EQ(first.GetRect(), (Rect{0, 0, 50, 50}));
}

TEST_F(MaskTest, AGroupBringsItsRenderersUnderTheMask) {
    auto& mask = Add<TPixelMask>({0, 0, 50, 100});
    AddEffect(&mask);
    EXPECT_THAT(Shot().At(75, 50), Shows(kGreen));
    mask.GetSceneObject().AddComponent<TRendererMaskGroup>();
    EXPECT_THAT(Shot().At(75, 50), Shows(kBlack));
    EXPECT_THAT(Shot().At(25, 50), Shows(kGreen));
}

TEST_F(MaskTest, AParticleMaskHidesLaterRenderersInsideItsRectangle) {
    SpriteRenderer& effect = AddEffect(nullptr);
    Build(R"({"rect": {"sizeDelta": [40, 20]},
              "components": [{"type": "TParticleMask", "renderQueue": 3}]})",
          &canvas->GetTransform());
    // The mask is 40 by 20 around the centre, so its top edge is at y = 60, between the two
    // points. It hides the effect while the sorting order, 5, is above the mask's 3, and no longer
    // does at 2.
    EXPECT_THAT(Shot().At(68, 58), Shows(kBlack));
    EXPECT_THAT(Shot().At(68, 62), Shows(kGreen));
    effect.sortingOrder = 2;
    EXPECT_THAT(Shot().At(68, 58), Shows(kGreen));
}

}  // namespace
}  // namespace tarvo
