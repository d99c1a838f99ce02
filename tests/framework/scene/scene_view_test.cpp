#include "engine/base/files.h"
#include "engine/content/object_template.h"
#include "engine/render/display.h"
#include "engine/render/painter.h"
#include "framework/scene/camera_effects.h"
#include "framework/scene/light_map_collect.h"
#include "tests/support/pixels.h"

namespace tarvo {
namespace {

// A camera that sees 2 x 2 units around the origin, filled by a sprite: red below, green above.
class SceneViewTest : public PixelTest {
protected:
    SceneViewTest() {
        Resize(128, 128);
        Display::Open();
        camera.orthographic = true;
        camera.orthographicSize = 1;
        camera.GetTransform().SetPosition({0, 0, -10});
        Show(TextureOf(2, {kRed, kRed, kGreen, kGreen}));
    }

    void Show(std::shared_ptr<Texture> texture) {
        model.sprite = Sprite::Of(std::move(texture));
        model.sprite->pivot = {1, 1};
        model.sprite->pixelsPerUnit = 1;
    }

    CameraShot& AddShot() {
        auto& shot = camera.GetSceneObject().AddComponent<CameraShot>();
        shot.cameraForRender = camera;
        SetGlobal("shot", shot);
        return shot;
    }

    Camera& camera = SceneObject::Create("Main Camera").AddComponent<Camera>();
    SpriteRenderer& model = SceneObject::Create("Model").AddComponent<SpriteRenderer>();
};

TEST_F(SceneViewTest, TheBlurSoftensEdgesBothWaysAndKeepsThePictureInPlace) {
    Show(TextureOf(2, {kRed, kBlack, kBlack, kBlack}));
    auto& blur = camera.GetSceneObject().AddComponent<GaussianBlur>();
    blur.downSample = 1;
    const Picture blurred = Shot();
    EXPECT_THAT(blurred.At(2, 2), Shows(kRed));
    EXPECT_THAT(blurred.At(2, 125), Shows(kBlack));
    // Three rounds spread an edge by a standard deviation of a little over 4 pixels.
    EXPECT_THAT(blurred.At(68, 10), Shows({38, 0, 0, 255}, 8));
    EXPECT_THAT(blurred.At(10, 68), Shows({38, 0, 0, 255}, 8));

    blur.downSample = 99;
    Shot();
    blur.SetEnabled(false);
    EXPECT_THAT(Shot().At(68, 10), Shows(kBlack));
}

TEST_F(SceneViewTest, TheBlurRunsAsManyRoundsAsItIsAskedFor) {
    auto& blur = camera.GetSceneObject().AddComponent<GaussianBlur>();
    blur.downSample = 5;
    const auto drawsOfAShot = [&](int rounds) {
        blur.iteration = rounds;
        Shot();
        const std::int64_t before = Painter::DrawCallCount();
        Shot();
        return Painter::DrawCallCount() - before;
    };
    EXPECT_EQ(drawsOfAShot(100) - drawsOfAShot(0), 200) << "two passes a round";
}

TEST_F(SceneViewTest, ACaptureIsAnUprightPngAndTheLastRequestOfAFrameWins) {
    AddShot().renderWidth = 64;
    Lua("done = ''; folder = '" + temp.Path("shots") + "'");
    temp.Write("shots/keep", "");
    Lua(R"(shot:GetScreenTexture(function() done = done .. "a" end, folder .. "/a.png")
           shot:GetScreenTexture(function() done = done .. "b" end, folder .. "/b.png"))");
    RunFrames(6);
    EXPECT_EQ(Eval("done"), "b");
    EXPECT_THROW(ReadFile(temp.Path("shots/a.png")), Error);
    const Bytes file = ReadFile(temp.Path("shots/b.png"));
    ASSERT_GT(file.size(), 25u);
    EXPECT_EQ(static_cast<int>(file[24]), 8);
    EXPECT_EQ(static_cast<int>(file[25]), 2) << "colour type RGB: no alpha channel";
    const Picture picture = DecodePicture(file);
    ASSERT_EQ(Vector2(picture.width, picture.height), Vector2(64, 128));
    EXPECT_THAT(picture.At(32, 10), Shows(kRed));
    EXPECT_THAT(picture.At(32, 118), Shows(kGreen));
    EXPECT_THAT(TakeMessages(), Contains("截屏了一张图片:\u00A0" + temp.Path("shots/b.png")));
}

TEST_F(SceneViewTest, AFailedCaptureIsReportedOnceAndDoesNotCallBack) {
    CameraShot& shot = AddShot();
    shot.GetScreenTexture([] { ADD_FAILURE(); }, temp.Write("file", "") + "/shot.png");
    RunFrames(10);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("file")));

    EXPECT_THROW(SceneObject::Create("Blind").AddComponent<CameraShot>().CaptureScreen({}), Error);
    EXPECT_THAT(TakeMessages(), Contains("rt :True"));
}

TEST_F(SceneViewTest, ARawImageShowsTheCameraEvenIfAskedBeforeTheFirstFrame) {
    AddShot().RenderUIRawTexture(Add<TRawImage>({0, 0, 40, 40}));
    const Picture screen = Shot();
    EXPECT_THAT(screen.At(20, 5), Shows(kRed));
    EXPECT_THAT(screen.At(20, 35), Shows(kGreen));
    EXPECT_THAT(screen.At(100, 100), Shows(kBlack));
}

TEST_F(SceneViewTest, ACopyGetsItsLightmapBackAndCanBeDarkened) {
    Show(TextureOf(2, {kWhite, kWhite, kWhite, kWhite}));
    model.SetSharedMaterial(Material::OfShader("Unlit/Opaque"));
    Renderer::lightmaps = {TextureOf(2, {kRed, kBlue})};
    model.lightmapIndex = 0;
    model.lightmapScaleOffset = {0, 0, 0.75f, 0.5f};
    auto& collect = model.GetSceneObject().AddComponent<LightMapCollect>();
    collect.DarkColor = {0.5f, 0.5f, 0.5f, 1};
    collect.Collect();
    collect.SetDarkMode(true);
    EXPECT_THAT(Shot().At(64, 64), Shows(kBlue));

    SceneObject& copy = Instantiate(model.GetSceneObject());
    Destroy(model.GetSceneObject());
    Renderer::lightmaps.clear();
    RunFrames();
    EXPECT_THAT(Shot().At(64, 64), Shows(kBlue));
    copy.GetComponent<LightMapCollect>()->SetDarkMode(true);
    EXPECT_THAT(Shot().At(64, 64), Shows({0, 0, 128, 255}));
    copy.GetComponent<LightMapCollect>()->SetDarkMode(false);
    EXPECT_THAT(Shot().At(64, 64), Shows(kBlue));
}

}  // namespace
}  // namespace tarvo
