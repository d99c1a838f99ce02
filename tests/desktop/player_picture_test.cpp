#include <chrono>
#include <cstdlib>

#include <fmt/core.h>

#include "engine/base/files.h"
#include "tests/support/environment.h"
#include "tests/support/pixels.h"
#include "tests/support/test_app.h"
#include "tests/support/virtual_display.h"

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

// Boxes placed by both random sources, one box a frame, and a shaking one: the same seed draws the
// same picture; another seed, another; and a fixed clock alone has a seed of its own.
TEST(PlayerPictureTest, TheSameSeedDrawsTheSameFramesAndAnotherSeedOthers) {
    const TestApp app(R"(
        local canvas = Engine.SceneObject.Find("Canvas").transform
        local function Box(x, y)
            local box = Engine.SceneObject.CreateUi("Box", canvas)
            box.transform.sizeDelta = Vector2(40, 40)
            box.transform.anchoredPosition = Vector2(x, y)
            box:AddComponent(TImage).color = Color(1, math.random(), LuaHelper.RandomFloat(0, 1), 1)
            return box
        end
        local shaking = Box(0, 0)
        local shake = shaking:AddComponent(ShakeAnimation)
        shake.shakeRange, shake.shakeRate = 100, 0.05
        shake:Play()
        LuaHelper.ListenUpdate(function()
            Box(LuaHelper.RandomFloat(-300, 300), math.random(-600, 600))
        end))");
    const auto shot = [&](std::vector<std::string> arguments) {
        const std::string file = app.folder.Path("shot.png");
        arguments.insert(arguments.end(), {"--size", "150x300", "--screenshot", file});
        const ProgramResult run = app.Run(20, arguments);
        EXPECT_THAT(run.output, HasNoErrorLine());
        return ReadFile(file);
    };
    const Bytes seven = shot({"--seed", "7"});
    EXPECT_EQ(shot({"--seed", "7"}), seven);
    EXPECT_NE(shot({"--seed", "8"}), seven);
    const Bytes unseeded = shot({});
    EXPECT_EQ(shot({}), unseeded);
    EXPECT_EQ(shot({"--seed", "1"}), unseeded) << "a fixed clock without a seed starts from 1";
}

// A camera over the first that blurs what that one drew, which it reads back from the target, and
// a box in front; in frame 10 a script reads the screen, which shows the frame before.
constexpr std::string_view kScene = R"({
  "name": "Scene",
  "children": [
    { "name": "Main Camera", "transform": { "localPosition": [0, 0, -10] },
      "components": [{ "type": "Camera" }] },
    { "name": "Above", "transform": { "localPosition": [0, 0, -10] },
      "components": [{ "type": "Camera", "depth": 1, "clearMode": "Depth" },
                     { "type": "GaussianBlur" }] },
    { "name": "Canvas", "layer": "UI", "components": [{ "type": "Canvas" }] },
    { "name": "Begin", "transform": {}, "components": [{ "type": "TarvoBegin" }] }
  ]
})";
constexpr std::string_view kLayers = R"(
    Engine.Camera.main.backgroundColor = Color(0, 0, 1, 1)
    local box = Engine.SceneObject.CreateUi("Box", Engine.SceneObject.Find("Canvas").transform)
    box:AddComponent(TImage).color = Color(1, 0, 0, 1)
    box.transform.anchoredPosition = Vector2(0, 500)
    uCoroutine.create(function()
        for _ = 1, 10 do Engine.Yield() end
        local shot = Engine.RenderTexture.ReadScreen()
        print("read between frames: " .. tostring(shot:GetPixel(84, 259)) .. " " ..
              tostring(shot:GetPixel(85, 259)))
    end))";

// Headless, a frame is drawn into a texture; in a window, straight into the window until a script
// reads the screen between frames, or for the screenshot, into a texture that is then shown.
TEST(PlayerPictureTest, AWindowShowsAndReadsWhatAHeadlessRunDraws) {
    const std::string xvfb = OnPath("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "needs Xvfb on the path";
    const VirtualDisplay display(xvfb);
    const TestApp app(kLayers);
    const ScopedVariable onDisplay("DISPLAY", display.Name());
    // This desktop has no session bus, and says so: asked to start one for a display, the bus
    // library leaks.
    const ScopedVariable noBus("DBUS_SESSION_BUS_ADDRESS",
                               "unix:path=" + app.folder.Path("no-bus"));
    app.Write("scene.json", kScene);
    app.Pack();
    struct Run {
        bool isWindowed;
        std::string screenshot;
    };
    std::vector<Picture> shots;
    for (const auto& [isWindowed, screenshot] :
         {Run{false, "headless.png"}, Run{true, "window.png"}, Run{true, ""}}) {
        std::vector<std::string> arguments{app.folder.Path("app"),
                                           "--data",
                                           app.folder.Path("data"),
                                           "--fixed-step",
                                           "0.015625",
                                           "--frames",
                                           "20",
                                           "--size",
                                           "150x300"};
        if (!isWindowed) arguments.push_back("--headless");
        if (!screenshot.empty())
            arguments.insert(arguments.end(), {"--screenshot", app.folder.Path(screenshot)});
        const ProgramResult run = RunProgram("tarvo", arguments);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_THAT(run.output, HasNoErrorLine());
        EXPECT_THAT(run.output,
                    HasSubstr("read between frames: Color(1, 0, 0, 1) Color(0, 0, 1, 1)"))
            << screenshot;
        if (!screenshot.empty())
            shots.push_back(DecodePicture(ReadFile(app.folder.Path(screenshot))));
    }
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_THAT(shots[0].At(84, 259), Shows(kRed));
    EXPECT_THAT(shots[0].At(85, 259), Shows(kBlue));
    EXPECT_EQ(shots[0].pixels, shots[1].pixels);
}

// The driver draws a frame while the next frame's scripts run, and the frame is shown when the next
// one starts drawing; a script that runs long still lets the frame before it reach the screen.
TEST(PlayerPictureTest, AFrameReachesTheWindowWhileTheNextFramesScriptRunsLong) {
    const std::string xvfb = OnPath("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "needs Xvfb on the path";
    const VirtualDisplay display(xvfb, "200x200x24");
    const TempFolder marks;
    const TestApp app(fmt::format(R"(
        Engine.Camera.main.backgroundColor = Color(0, 0, 1, 1)
        uCoroutine.create(function()
            for _ = 1, 10 do Engine.Yield() end
            Engine.Camera.main.backgroundColor = Color(1, 0, 0, 1)
            Engine.Yield()
            io.open("{0}/spinning", "w"):close()
            local start = os.clock()
            while os.clock() - start < 60 do
                local stop = io.open("{0}/stop")
                if stop then stop:close() break end
            end
            print("spun for a while")
            Engine.App.Quit(0)
        end))",
                                  marks.Path()));
    const ScopedVariable onDisplay("DISPLAY", display.Name());
    const ScopedVariable noBus("DBUS_SESSION_BUS_ADDRESS",
                               "unix:path=" + app.folder.Path("no-bus"));
    app.Pack();
    // Looked at while the script spins, until the window shows red or a deadline passes.
    constexpr std::array<int, 3> kShownRed{255, 0, 0};
    std::array<int, 3> shown{};
    bool hasLooked = false;
    const ProgramResult run = RunProgram(
        "tarvo",
        {app.folder.Path("app"), "--data", app.folder.Path("data"), "--fixed-step", "0.015625",
         "--frames", "100", "--size", "64x64"},
        [&] {
            if (hasLooked || !FileExists(marks.Path("spinning"))) return false;
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            do {
                shown = display.ColorAt(100, 100);
            } while (shown != kShownRed && std::chrono::steady_clock::now() < giveUp);
            hasLooked = true;
            marks.Write("stop", "");
            return false;
        });
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("spun for a while"));
    EXPECT_EQ(shown, kShownRed);
}

TEST(PlayerPictureTest, WithoutADriverThePlayerSaysWhatToInstall) {
    const ScopedVariable noDriver("SDL_VIDEO_EGL_DRIVER", "/nonexistent");
    const ScopedVariable noVendor("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent");
    const ProgramResult run = TestApp().Run(1);
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.output, HasSubstr("libegl-mesa0"));
}

}  // namespace
}  // namespace tarvo
