#include <cstdlib>

#include "engine/base/files.h"
#include "tests/support/pixels.h"
#include "tests/support/test_app.h"

namespace tarvo {
namespace {

TEST(PlayerPictureTest, TheScreenshotIsTheLastFrameAtTheGivenSize) {
    const TestApp app(R"(
        local box = Engine.SceneObject.CreateUi("Box", Engine.SceneObject.Find("Canvas").transform)
        box:AddComponent(TImage).color = Color(1, 0, 0, 1)
        box.transform.anchoredPosition = Vector2(0, 500)
        Engine.Camera.main.backgroundColor = Color(0, 0, 1, 1))");
    const std::string file = app.folder.Path("shot.png");
    const ProgramResult run = app.Run(20, {"--size", "150x300", "--screenshot", file});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasNoErrorLine());

    const Picture shot = DecodePicture(ReadFile(file));
    ASSERT_EQ(Vector2(shot.width, shot.height), Vector2(150, 300));
    EXPECT_THAT(shot.At(84, 259), Shows(kRed));
    EXPECT_THAT(shot.At(85, 259), Shows(kBlue));
}

TEST(PlayerPictureTest, WithoutADriverThePlayerSaysWhatToInstall) {
    setenv("SDL_VIDEO_EGL_DRIVER", "/nonexistent", 1);
    setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent", 1);
    const ProgramResult run = TestApp().Run(1);
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.output, HasSubstr("libegl-mesa0"));
}

}  // namespace
}  // namespace tarvo
