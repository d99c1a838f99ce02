/*
 * Plays two short tones through the engine's audio objects and listens for them by pitch, to show
 * when a PlaySound component sounds and which clip it picks. The fixture loads the clips and
 * registers them through Lua before a test begins; a test then acts and asks Hears for one of the
 * two pitches.
 */
#include "framework/audio/play_sound.h"

#include "tests/support/gestures.h"
#include "tests/support/sound.h"

namespace tarvo {
namespace {

class PlaySoundTest : public UiTest {
protected:
    static constexpr double kClick = 320, kRefusal = 640;

    void SetUp() override {
        AddResources({{"sound_ui_onclick.wav", ToBytes(ToneFile(kClick, 0.25))},
                      {"no.wav", ToBytes(ToneFile(kRefusal, 0.25))}});
        Build(
            R"({"name": "Sound", "components": [{"type": "AudioManager"}, {"type": "AudioClipPrefab",
            "audioClips": [{"asset": "sound_ui_onclick"}, {"asset": "no"}]}]})");
        Lua("AudioManager.instance:AddClips(AudioManager.instance.sceneObject)");
    }

    // Lets the sound die away afterwards.
    bool Hears(double hertz) {
        // Halfway through a 0.25 s tone.
        RunSeconds(0.125);
        const bool heard = ear.Loudness(hertz) > 0.5;
        RunSeconds(0.5);
        return heard;
    }

    Ear ear;
};

TEST_F(PlaySoundTest, AClickSoundsAndGoesOnUpwardsUnlessAButtonIsThereToTakeIt) {
    auto& row = AddControl<Button>({0, 0, 400, 100});
    int rowClicks = 0;
    row.onClick.Add([&] { ++rowClicks; });
    Click(CenterOf(AddControl<PlaySound>({0, 0, 100, 100}, &row)));
    EXPECT_TRUE(Hears(kClick));

    auto& button = AddControl<Button>({200, 0, 100, 100}, &row);
    button.GetSceneObject().AddComponent<PlaySound>().audioClipDisabled = "no";
    button.SetInteractable(false);
    Click(CenterOf(button));
    EXPECT_TRUE(Hears(kRefusal));
    // The click on the child went on to the row and counted once; the disabled button kept the
    // second one, so the count stays at 1.
    EXPECT_EQ(rowClicks, 1);
}

TEST_F(PlaySoundTest, AWindowSoundsWhenItStartsToCloseAndNotAgain) {
    SetGlobal("window", Build(R"({"name": "Window", "components": [{"type": "Mediator"},
        {"type": "PlaySound", "trigger": "OnDisable"},
        {"type": "ValueAnimation", "duration": 0.6},
        {"type": "MediatorCloseAnim", "monos": [{"ref": "", "type": "ValueAnimation"}]}]})"));
    Lua("window:GetComponent(Mediator):Close()");
    EXPECT_TRUE(Hears(kClick));
    // The first call ran for 0.125 + 0.5 = 0.625 s, past the 0.6 s animation. A second sound at
    // its end would still be ringing when this call listens.
    EXPECT_FALSE(Hears(kClick));
    Lua("assert(not window.active)");
}

}  // namespace
}  // namespace tarvo
