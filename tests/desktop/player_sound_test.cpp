#include <cstdlib>

#include "tests/support/environment.h"
#include "tests/support/sound.h"
#include "tests/support/test_app.h"
#include "tests/support/virtual_display.h"

namespace tarvo {
namespace {

// In a window, a sound opens the system's device. With none there, the log says so in one line, and
// the sound libraries print nothing of their own before it.
TEST(PlayerSoundTest, WithNoSoundDeviceOnlyTheClearLineSaysSo) {
    const std::string xvfb = OnPath("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "needs Xvfb on the path";
    const VirtualDisplay display(xvfb, "200x200x24");
    const TestApp app(R"(
        Loader.LoadAsset("Sound", function(template)
            local sound = Engine.Instantiate(template)
            sound:SetActive(true)
            AudioManager.instance:AddClips(sound)
            AudioManager.instance:PlayEffect("click", 1)
            print("played")
        end))");
    app.Write("bundles/click.wav", ToneFile(440, 0.25));
    app.Write("bundles/Sound.json", R"({ "name": "Sound", "transform": {},
        "components": [{ "type": "AudioManager" },
                       { "type": "AudioClipPrefab", "audioClips": [{ "asset": "click" }] }] })");
    // ALSA alone, with a default device on a card that is not there, whatever this computer has.
    const std::string config =
        app.folder.Write("asound.conf", "pcm.!default { type hw card \"NoSuchCard\" }\n");
    const ScopedVariable onDisplay("DISPLAY", display.Name());
    const ScopedVariable noBus("DBUS_SESSION_BUS_ADDRESS",
                               "unix:path=" + app.folder.Path("no-bus"));
    const ScopedVariable alsaAlone("ALSOFT_DRIVERS", "alsa");
    const ScopedVariable noCard("ALSA_CONFIG_PATH", config);
    app.Pack();
    const ProgramResult run =
        RunProgram("tarvo", {app.folder.Path("app"), "--data", app.folder.Path("data"),
                             "--fixed-step", "0.015625", "--frames", "10", "--size", "64x64"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("[warning] There is no sound device: nothing is heard\n"));
    EXPECT_THAT(run.output, HasSubstr("[info] played"));
    EXPECT_THAT(run.output,
                AllOf(::testing::Not(HasSubstr("ALSA lib")), ::testing::Not(HasSubstr("AL lib"))))
        << run.output;
}

}  // namespace
}  // namespace tarvo
