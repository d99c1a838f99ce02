/*
 * Builds small scenes, draws them and compares the colour of single pixels. The fixture's helpers
 * supply an orthographic camera, one-unit squares and materials made from inline fragment code. A
 * test sets up its objects, takes a picture with Shot, often changes a property and takes another,
 * so later checks rest on the state that earlier steps left. Pixel rows count from the bottom: a
 * square up and to the right of the middle is found at (75, 75).
 */
#include "engine/base/scope_exit.h"
#include "engine/render/display.h"
#include "engine/render/painter.h"
#include "engine/render/renderer.h"
#include "engine/scene/app.h"
#include "engine/ui/image.h"
#include "tests/support/pixels.h"

namespace tarvo {
namespace {

class RenderingTest : public PixelTest {
protected:
    // Sees the square from (-1, -1) to (1, 1).
    static Camera& AddCamera() {
        auto& camera = SceneObject::Create("Main Camera").AddComponent<Camera>();
        camera.GetTransform().SetPosition({0, 0, -10});
        camera.orthographic = true;
        // This is half the height of the view, so y runs from -1 to 1; x does the same only while
        // the picture is as wide as it is high.
        camera.orthographicSize = 1;
        return camera;
    }

    // One unit wide and high.
    static SpriteRenderer& AddSquare(Color32 color, Vector3 position = {0, 0, 0}) {
        auto& square = SceneObject::Create("Square").AddComponent<SpriteRenderer>();
        square.sprite = Sprite::Of(TextureOf(1, {color}));
        // The texture is one pixel wide, so one pixel to the unit gives the square its side of one
        // unit.
        square.sprite->pixelsPerUnit = 1;
        square.GetTransform().SetPosition(position);
        return square;
    }

    // Puts the fragment code behind the shared vertex include and registers it under a fixed path.
    // A test therefore calls this once and varies the material, not the shader.
    static std::shared_ptr<Material> MaterialOf(std::string_view fragment) {
        const std::string source =
            "#include \"shaders/vertex\"\n#ifdef FRAGMENT\n" + std::string(fragment) + "\n#endif\n";
        AddResources({{"shaders/Test.shader", ToBytes(source)}});
        return Material::OfShader("Test");
    }

    // Two white squares, left and right of the middle of the view, that share `material`.
    static std::pair<SpriteRenderer&, SpriteRenderer&> TwoSquaresOf(
        const std::shared_ptr<Material>& material) {
        // The squares cover x from -1 to 0 and from 0 to 1, so in a picture of 100 by 100 pixels
        // their centres are (25, 50) and (75, 50).
        AddCamera();
        SpriteRenderer& left = AddSquare(kWhite, {-0.5f, 0, 0});
        SpriteRenderer& right = AddSquare(kWhite, {0.5f, 0, 0});
        left.SetSharedMaterial(material);
        right.SetSharedMaterial(material);
        return {left, right};
    }
};

// Two of these on one camera form a chain: the second gets what the first has written.
struct SwapChannels final : Component, IPostProcess {
    void PostProcess(RenderTexture& source, RenderTexture& destination) override {
        Painter::Blit(source, destination, material.get());
    }
    std::shared_ptr<Material> material;
};

TEST_F(RenderingTest, FramesOpenNoDeviceUntilPixelsAreAskedFor) {
    AddCamera();
    Add<Image>().SetColor(ToColor(kRed));
    RunFrames(2);
    EXPECT_FALSE(Display::IsOpen());
    EXPECT_THAT(Display::ReadScreen().At(50, 50), Shows(kRed));
}

TEST_F(RenderingTest, RenderersGoBySortingOrderThenFromFarToNearOnTheLayersSeen) {
    Camera& camera = AddCamera();
    SpriteRenderer& near = AddSquare(kRed, {0, 0, -1});
    SpriteRenderer& far = AddSquare(kGreen);
    // With equal sorting orders the red square, 9 units from the camera against 10, is drawn last
    // and covers the green one.
    EXPECT_THAT(Shot().At(50, 50), Shows(kRed));
    far.sortingOrder = 1;
    EXPECT_THAT(Shot().At(50, 50), Shows(kGreen));
    far.GetSceneObject().SetLayer(31);
    // The mask has one bit for each layer. The value 1 keeps layer 0 alone, so the green square on
    // layer 31 drops out despite its higher sorting order.
    camera.cullingMask = 1;
    EXPECT_THAT(Shot().At(50, 50), Shows(kRed));
    near.SetEnabled(false);
    EXPECT_THAT(Shot().At(50, 50), Shows(kBlack));
}

TEST_F(RenderingTest, APerspectiveCameraDrawsWhereItsConversionsSay) {
    Resize(200, 100);
    Camera& camera = AddCamera();
    camera.orthographic = false;
    camera.GetTransform().SetEulerAngles({10, -15, 20});
    // Pixel (160, 30) at depth 12 becomes a world point, where the square is then placed. Drawing
    // it must lead back to that pixel, and ten pixels to the left must already be background.
    const Vector3 world = camera.ScreenToWorldPoint({160, 30, 12});
    AddSquare(kRed, world);

    const Picture shot = Shot();
    EXPECT_THAT(shot.At(160, 30), Shows(kRed));
    EXPECT_THAT(shot.At(150, 30), Shows(kBlack));
    EXPECT_LT(glm::distance(camera.WorldToScreenPoint(world), Vector3(160, 30, 12)), 0.01f);
    const Ray ray = camera.ScreenPointToRay({160, 30});
    EXPECT_LT(glm::distance(ray.At(glm::distance(ray.origin, world)), world), 0.01f);
}

TEST_F(RenderingTest, CamerasDrawByDepthAndIntoTheirTextures) {
    Camera& front = AddCamera();
    // Both cameras fill the view with their background, so the last one drawn shows. This one was
    // made first and wins by its depth alone.
    front.depth = 1;
    front.backgroundColor = ToColor(kRed);
    AddCamera().backgroundColor = ToColor(kBlue);
    EXPECT_THAT(Shot().At(5, 5), Shows(kRed));

    // The camera now leaves the screen to the blue one. The 40 pixel image shows the 20 pixel
    // texture at double size, so (30, 30) on the screen is (15, 15) in the texture, within the
    // green upper right quarter.
    front.targetTexture = std::make_shared<RenderTexture>(20, 20);
    AddSquare(kGreen, {0.5f, 0.5f, 0});
    Add<RawImage>({0, 0, 40, 40}).SetTexture(front.targetTexture);
    const Picture shot = Shot();
    EXPECT_THAT(shot.At(90, 5), Shows(kBlue));
    EXPECT_THAT(shot.At(30, 10), Shows(kRed));
    EXPECT_THAT(shot.At(30, 30), Shows(kGreen));
    EXPECT_THAT(Painter::Read(*front.targetTexture).At(15, 15), Shows(kGreen));
}

TEST_F(RenderingTest, PostStepsChainBeforeTheAfterRenderStepAndSpareTheOverlay) {
    // The swizzle turns red into green and green into blue. Two passes make the red square blue;
    // green would mean that a pass was lost.
    const auto rotate = MaterialOf(
        "uniform sampler2D _MainTex; void main() { fragColor = texture(_MainTex, vUv).brga; }");
    Camera& camera = AddCamera();
    AddSquare(kRed, {0.5f, 0.5f, 0});
    camera.GetSceneObject().AddComponent<SwapChannels>().material = rotate;
    camera.GetSceneObject().AddComponent<SwapChannels>().material = rotate;
    // The overlay image is drawn after the post steps; had they touched it, it would be blue too.
    Add<Image>({0, 0, 10, 10}).SetColor(ToColor(kRed));
    Color32 afterRender;
    const ListenerId listener = Camera::AfterRender().Add([&](Camera& drawn) {
        EXPECT_EQ(Camera::Current(), &drawn);
        afterRender = Display::ReadScreen().At(75, 75);
    });
    // The listener refers to locals of this test, so it has to be removed before they go.
    const ScopeExit unlisten([&] { Camera::AfterRender().Remove(listener); });

    EXPECT_THAT(Shot().At(5, 5), Shows(kRed));
    EXPECT_THAT(afterRender, Shows(kBlue));
    EXPECT_EQ(Camera::Current(), nullptr);
}

TEST_F(RenderingTest, KeywordsLevelsAndPropertyBlocksReachTheShader) {
    const auto material = MaterialOf(R"(uniform float _Blue;
        void main() {
            fragColor = vec4(0.0, SHADER_LEVEL < 300, _Blue, 1.0);
        #ifdef _RED
            fragColor.r = 1.0;
        #endif
        })");
    auto [left, right] = TwoSquaresOf(material);
    // The property block belongs to the left renderer, so _Blue stays 0 on the right although the
    // two still share a material here.
    left.propertyBlock.SetFloat("_Blue", 1);
    // OwnMaterial gives the right square a material of its own; without that the keyword would
    // turn the left one red as well.
    right.OwnMaterial()->EnableKeyword("_RED");
    EXPECT_THAT(Shot().At(25, 50), Shows(kBlue));
    EXPECT_THAT(Shot().At(75, 50), Shows(kRed));
    // Below 300 the comparison in the shader yields 1 for green, which turns the red square
    // yellow.
    Shader::globalLevel = 200;
    EXPECT_THAT(Shot().At(75, 50), Shows({255, 255, 0, 255}));
}

// Each material gets the variant of its own factor, and one whose factor changes gets the other.
TEST_F(RenderingTest, AShaderKnowsWhetherItsMaterialBlendsFromOne) {
    const auto material = MaterialOf(R"(#blend _Source OneMinusSrcAlpha
        void main() {
        #ifdef BLEND_SOURCE_ONE
            fragColor = vec4(0.0, 1.0, 0.0, 1.0);
        #else
            fragColor = vec4(1.0, 0.0, 0.0, 1.0);
        #endif
        })");
    auto [left, right] = TwoSquaresOf(material);
    left.OwnMaterial()->SetFloat("_Source", 1);
    right.OwnMaterial()->SetFloat("_Source", 2);
    EXPECT_THAT(Shot().At(25, 50), Shows(kGreen));
    EXPECT_THAT(Shot().At(75, 50), Shows(kRed));
    // Both materials have been drawn by now, so a variant kept from the first picture would show
    // the old colour.
    left.OwnMaterial()->SetFloat("_Source", 2);
    right.OwnMaterial()->SetFloat("_Source", 1);
    EXPECT_THAT(Shot().At(25, 50), Shows(kRed));
    EXPECT_THAT(Shot().At(75, 50), Shows(kGreen));
}

TEST_F(RenderingTest, WhatTheDeviceCannotDrawIsLoggedOnceAndShownInTheErrorColour) {
    constexpr Color32 kMagenta{255, 0, 255, 255};
    Add<Image>({0, 0, 50, 100}).SetMaterial(MaterialOf("void main() { nonsense; }"));
    Picture vast;
    // Only the size is set, 1048576 pixels a side, which is more than the device takes.
    vast.width = vast.height = 1 << 20;
    Add<RawImage>({50, 0, 50, 100}).SetTexture(std::make_shared<Texture>(vast));
    AddCamera();
    Lua(R"(local mesh = Engine.Mesh()
           mesh.vertices = {Vector3(0, 0, 0)}
           mesh.triangles = {0, 1, 900000000}
           local o = Engine.SceneObject("Broken")
           o:AddComponent(Engine.MeshFilter).mesh = mesh
           o:AddComponent(Engine.MeshRenderer))");

    EXPECT_THAT(Shot().At(25, 50), Shows(kMagenta));
    EXPECT_THAT(Shot().At(75, 50), Shows(kMagenta));
    // Two pictures were taken, yet each of the three faults is listed once.
    EXPECT_THAT(TakeErrors(),
                ElementsAre(HasSubstr("triangle without its vertices"),
                            AllOf(HasSubstr("\"Test\" does not compile"), HasSubstr("nonsense")),
                            HasSubstr("this device takes")));
}

TEST_F(RenderingTest, AnAuthoredMaterialScrollsItsTextureAndEditsAreUploaded) {
    // The last two numbers of the tiling shift the texture by half its width. Pixel 25 reads at
    // 0.25 + 0.5 = 0.75, the white texel, which the colour turns yellow. Pixel 75 reads at 1.25,
    // which Repeat wraps to 0.25, the first texel.
    AddResources({{"glow.json", ToBytes(R"({"type": "Material", "color": [1, 1, 0, 1],
        "shader": {"asset": "shaders/Unlit/Transparent"},
        "vectors": {"_MainTexTiling": [1, 1, 0.5, 0]}})")}});
    const auto texture = TextureOf(2, {kRed, kWhite});
    texture->wrapMode = WrapMode::Repeat;
    SceneObject& object =
        Build(R"({"components": [{"type": "RawImage", "material": {"asset": "glow"}}]})",
              &canvas->GetTransform());
    object.GetComponent<RawImage>()->SetTexture(texture);
    EXPECT_THAT(Shot().At(25, 50), Shows({255, 255, 0, 255}));
    // The texture has been drawn already, so the edit shows only if the picture is uploaded again.
    texture->EditPicture().At(0, 0) = kGreen;
    EXPECT_THAT(Shot().At(75, 50), Shows(kGreen));
}

}  // namespace
}  // namespace tarvo
