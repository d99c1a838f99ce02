/*
 * Draws single graphics on a small canvas and compares pixels, to pin down gray modes, split
 * alpha, self masks, mirroring, rounded corners and special shaders. Several tests also follow the
 * managed materials, which graphics with equal settings share and which must vanish with their
 * last user. Small textures are listed from the bottom left texel, row by row, so an expected
 * colour can be traced to its texel. Black in a shot is the empty background.
 */
#include <fmt/core.h>

#include "engine/content/object_template.h"
#include "framework/ui/graphics/t_image.h"
#include "tests/support/drawn_mesh.h"
#include "tests/support/pixels.h"

namespace tarvo {
namespace {

constexpr Color32 kClear{};

using KitGraphicsTest = PixelTest;

TEST_F(KitGraphicsTest, GrayModesSwitchFromAScriptAndBackToTheDefaultMaterial) {
    auto& image = Add<TImage>();
    image.SetColor(ToColor(kGreen));
    SetGlobal("image", image);
    // The looks are applied in turn to one image. Mode 0 looks like the default but still holds a
    // managed material; only -1 gives it up.
    const std::pair<int, Color32> looks[] = {
        {1, {150, 150, 150, 255}}, {0, kGreen}, {2, {76, 76, 76, 255}}, {-1, kGreen}};
    for (const auto& [gray, look] : looks) {
        Lua(fmt::format("image:ChangeGray({})", gray));
        EXPECT_THAT(Shot().At(50, 50), Shows(look)) << "gray " << gray;
        EXPECT_EQ(TEffectUtils::ManagedMaterials().size(), gray == -1 ? 0u : 1u);
    }
    EXPECT_EQ(image.DrawnMaterial(), TEffectUtils::DefaultGraphicMaterial());

    image.SetMaterial(Graphic::DefaultMaterial());
    // With the engine's own default material set explicitly, the gray mode no longer changes the
    // look.
    image.ChangeGray(1);
    EXPECT_THAT(Shot().At(50, 50), Shows(kGreen));
}

TEST_F(KitGraphicsTest, EqualFactsShareAMaterialThatGoesWithItsLastUser) {
    const auto alpha = TextureOf(1, {kWhite});
    auto& first = Add<TRawImage>();
    first.SetAlphaTex(alpha);
    auto& second = *Instantiate(first.GetSceneObject()).GetComponent<TRawImage>();
    SceneObject& dormant = Place({});
    dormant.SetActive(false);
    // This object is never activated, yet its material must be released like the others for the
    // final check to hold.
    dormant.AddComponent<TXImage>().ChangeGray(2);
    first.ChangeGray(1);
    second.ChangeGray(1);
    const auto data = first.Controller().specialMaterial;
    EXPECT_EQ(data->id, fmt::format("{}_0_0_1_False_0_False", alpha->InstanceId()));
    EXPECT_EQ(second.GetMaterial(), data->mat);

    // A disabled graphic still counts as a user, so the material outlives the first image and goes
    // once the second is destroyed.
    second.SetEnabled(false);
    Destroy(first.GetSceneObject());
    RunFrames(2);
    EXPECT_TRUE(IsAlive(data->mat));
    Destroy(second.GetSceneObject());
    Destroy(dormant);
    RunFrames(2);
    EXPECT_FALSE(IsAlive(data->mat));
    EXPECT_THAT(TEffectUtils::ManagedMaterials(), IsEmpty());
}

TEST_F(KitGraphicsTest, SplitAlphaComesAndGoesWithTheSprite) {
    const auto sprite = Sprite::Of(TextureOf(2, {kRed, kRed}));
    sprite->alphaTexture = TextureOf(2, {kBlack, kWhite});
    auto& image = Add<TXImage>();
    image.SetSprite(sprite);
    EXPECT_THAT(Shot().At(25, 50), Shows(kBlack));
    EXPECT_THAT(Shot().At(75, 50), Shows(kRed));
    // Dropping the sprite must drop its alpha texture as well, or the left half would stay hidden.
    image.SetSprite(nullptr);
    EXPECT_THAT(Shot().At(25, 50), Shows(kWhite));
}

// Both are kept apart from the image's common members, as few images have them.
TEST_F(KitGraphicsTest, ACopiedImageKeepsItsSelfMaskAndAuthoredSpriteName) {
    SceneObject& object = Place({0, 0, 100, 100});
    object.SetActive(false);
    auto& image = object.AddComponent<TXImage>();
    // Only the last texel, at the top right, is opaque. It is black and yet lets the white image
    // through, so the mask works by alpha and not by colour.
    image.SetSelfMask(TextureOf(2, {kClear, kClear, kClear, kBlack}));
    image.SetEditorSpriteName("logo");
    SceneObject& copy = Instantiate(object, &canvas->GetTransform());
    copy.SetActive(true);
    const Picture shot = Shot();
    EXPECT_THAT(shot.At(75, 75), Shows(kWhite));
    EXPECT_THAT(shot.At(25, 25), Shows(kBlack));
    EXPECT_EQ(copy.GetComponent<TXImage>()->EditorSpriteName(), "logo");
    image.SetEditorSpriteName(std::nullopt);
    EXPECT_EQ(image.EditorSpriteName(), std::nullopt);
    EXPECT_EQ(copy.GetComponent<TXImage>()->EditorSpriteName(), "logo");
}

TEST_F(KitGraphicsTest, ASelfMaskSpansTheImageWhateverPartOfItsTextureItShows) {
    SceneObject& object = Place({0, 0, 100, 100});
    object.SetActive(false);
    auto& image = object.AddComponent<TRawImage>();
    image.selfMask = TextureOf(2, {kClear, kClear, kClear, kBlack});
    // The image shows just the lowest left tenth of its texture. If the mask used the same
    // coordinates, the whole image would fall on a clear texel.
    image.SetUvRect({0, 0, 0.1f, 0.1f});
    object.SetActive(true);
    const Picture shot = Shot();
    EXPECT_THAT(shot.At(75, 75), Shows(kWhite));
    EXPECT_THAT(shot.At(25, 75), Shows(kBlack));
    EXPECT_THAT(shot.At(75, 25), Shows(kBlack));
}

TEST_F(KitGraphicsTest, MirroringFillsTheOtherHalves) {
    auto& image = Add<TXImage>();
    image.SetSprite(Sprite::Of(TextureOf(2, {kRed, kGreen, kBlue, kWhite})));
    // Pivot and position are moved together: 20 - 0.2 * 100 = 0 and 70 - 0.7 * 100 = 0, so the
    // rectangle stays put and the mirror line is shown to be its middle, not the pivot.
    image.GetTransform().SetPivot({0.2f, 0.7f});
    image.GetTransform().SetAnchoredPosition({20, 70});
    const auto diagonal = [&](bool leftRight, bool bottomTop) {
        image.flipLR = leftRight;
        image.flipBT = bottomTop;
        // The flags are plain fields, so the mesh has to be marked for a rebuild by hand.
        image.SetVerticesDirty();
        const Picture shot = Shot();
        return std::vector{shot.At(10, 10), shot.At(40, 40), shot.At(60, 60), shot.At(90, 90)};
    };
    // The left half holds the whole sprite: x = 40 falls on its right column, green, and x = 60
    // mirrors back to 40, which in the upper row is white.
    EXPECT_THAT(diagonal(true, false), ElementsAre(kRed, kGreen, kWhite, kBlue));
    EXPECT_THAT(diagonal(false, true), ElementsAre(kRed, kBlue, kWhite, kGreen));
    EXPECT_THAT(diagonal(true, true), ElementsAre(kRed, kWhite, kWhite, kRed));
}

TEST_F(KitGraphicsTest, RoundedCornersCutTheSpriteWithoutBendingIt) {
    auto& image = Add<TCircleCornerImage>();
    image.SetSprite(Sprite::Of(TextureOf(2, {kRed, kGreen, kBlue, kWhite})));
    const Picture shot = Shot();
    EXPECT_EQ(DrawnMeshOf(image).VertexCount(), 29);
    EXPECT_THAT((std::vector{shot.At(3, 3), shot.At(96, 3), shot.At(3, 96), shot.At(96, 96)}),
                ::testing::Each(kBlack));
    // The points at 51 lie just past the middle on the outer edges, so their colours show that the
    // texel borders stay straight.
    EXPECT_THAT((std::vector{shot.At(8, 8), shot.At(51, 1), shot.At(1, 51), shot.At(91, 91)}),
                ElementsAre(kRed, kGreen, kBlue, kWhite));
}

TEST_F(KitGraphicsTest, AnEmptyGraphicIsHitButNotDrawn) {
    auto& area = Add<TEmptyGraphic>();
    EXPECT_THAT(Shot().At(50, 50), Shows(kBlack));
    EXPECT_EQ(Canvas::GraphicAt({50, 50}), &area);
}

TEST_F(KitGraphicsTest, TheSkeletonMaterialTakesItsTextureAsPremultiplied) {
    auto& image = Add<TRawImage>();
    image.SetMaterial(TEffectUtils::DefaultSpineGraphicMaterial());
    image.SetTexture(TextureOf(1, {{128, 0, 0, 128}}));
    image.SetColor({1, 1, 1, 0.5f});
    // The red of 128 is scaled once, by the colour's alpha: 128 * 0.5 = 64. Treated as straight
    // alpha it would be halved again.
    EXPECT_THAT(Shot().At(50, 50), Shows({64, 0, 0, 255}));
}

// A field that rises from 0 on the left to 1 on the right, drawn as an outline and then as text.
struct FieldRamp final : RawImage {
    void FillMesh(MeshBuilder& mesh) override {
        RawImage::FillMesh(mesh);
        // The loop must stay between the two fills: it marks the first set of vertices as outline,
        // and the set added afterwards keeps its plain values.
        for (Vertex& vertex : mesh.vertices) {
            vertex.normal = {1, 0.2f, 0.4f};
            vertex.tangent = {1, 0, 0, 1};
        }
        RawImage::FillMesh(mesh);
    }
};

TEST_F(KitGraphicsTest, TheFontShaderDrawsTheOutlineBeyondTheGlyphsEdge) {
    const auto field = TextureOf(2, {kClear, kWhite});
    field->filterMode = FilterMode::Bilinear;
    auto& glyph = Add<FieldRamp>();
    glyph.SetTexture(field);
    // This range runs from one texel centre to the other, so bilinear filtering gives an even ramp
    // in which pixel 27 reads about 0.27. The outline starts between 0.27 and 0.33, and the glyph
    // between 0.47 and 0.53.
    glyph.SetUvRect({0.25f, 0, 0.5f, 1});
    glyph.SetMaterial(TEffectUtils::DefaultSDFGraphicMaterial());
    const Picture shot = Shot();
    EXPECT_THAT((std::vector{shot.At(27, 50), shot.At(33, 50), shot.At(47, 50), shot.At(53, 50)}),
                ElementsAre(kBlack, kRed, kRed, kWhite));
}

}  // namespace
}  // namespace tarvo
