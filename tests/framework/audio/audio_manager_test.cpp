/*
 * Plays tones through the audio manager and measures how loud each one is after a given time.
 * Every track has a frequency of its own, so the ear can tell them apart while they sound
 * together. The steps of a test build on each other: each starts from the sound and the fades that
 * the one before left behind.
 */
#include "framework/audio/audio_manager.h"
#include "engine/content/settings.h"
#include "tests/support/fixture.h"
#include "tests/support/sound.h"

namespace tarvo {
namespace {

class AudioManagerTest : public EngineTest {
protected:
    static constexpr double kA = 320, kB = 640, kC = 960;

    // Some tests give the tracks a prefix, which is the whole app's.
    ~AudioManagerTest() override { AudioManager::preName = keptPrefix_; }

    void SetUp() override {
        AddResources({{"a.wav", ToBytes(ToneFile(kA, 4))},
                      {"b.wav", ToBytes(ToneFile(kB, 4))},
                      {"en_b.wav", ToBytes(ToneFile(kC, 4))}});
        MakeManager();
    }

    // Kept apart from SetUp so that a test can destroy the manager and build a second one. The
    // null among the clips checks that AddClips passes over an empty slot.
    void MakeManager() {
        Build(R"({"name": "Sound", "components": [{"type": "AudioManager"},
            {"type": "AudioClipPrefab",
             "audioClips": [{"asset": "a"}, null, {"asset": "b"}, {"asset": "en_b"}]}]})");
        Lua("m = AudioManager.instance; m:AddClips(m.sceneObject)");
    }

    // Runs the script, lets the time pass and compares the loudness of the three tones.
    void Expect(std::string_view script, double seconds, double a, double b, double c = 0) {
        SCOPED_TRACE(script);
        Lua(script);
        // Time adds up over the calls of a test, so a fade begun in one step goes on in the next.
        RunSeconds(seconds);
        EXPECT_NEAR(ear.Loudness(kA), a, 0.02);
        EXPECT_NEAR(ear.Loudness(kB), b, 0.02);
        EXPECT_NEAR(ear.Loudness(kC), c, 0.02);
    }

    Ear ear;

private:
    const std::string keptPrefix_ = AudioManager::preName;
};

TEST_F(AudioManagerTest, MusicCrossFadesOverTwoSeconds) {
    Expect("m:PlayMusic('a')", 1, 0.5, 0);
    // Asking again for the playing track does not restart its fade, and an unknown name changes
    // nothing: 1 + 1.5 seconds exceed the two of the fade.
    Expect("m:PlayMusic('a'); m:PlayMusic('unknown')", 1.5, 1, 0);
    Expect("m:PlayMusic('b')", 0.5, 0.75, 0.25);
    // After 1.75 of 2 seconds en_b has reached 0.875. The leaving b has 1 - 0.875 = 0.125, counted
    // down from full volume although it had only reached 0.25.
    Expect("m:PlayMusic('en_b')", 1.75, 0, 0.125, 0.875);
    Expect("m:StopMusic()", 0.5, 0, 0);
    Expect("m:PlayMusic('en_b')", 1, 0, 0, 0.5);
}

TEST_F(AudioManagerTest, APauseFadesOutAndARestartRisesFromWhereItWas) {
    Expect("m:PlayMusic('a')", 2.5, 1, 0);
    Expect("m:PauseMusic()", 1, 0.5, 0);
    // The rise starts from 0.5 and covers half of what is missing in one of its two seconds: 0.5 +
    // 0.25 = 0.75.
    Expect("m:RestartMusic()", 1, 0.75, 0);
    Expect("m:PauseMusic()", 2.5, 0, 0);
    Lua("assert(math.abs(m:GetMusicCurrentTime() - 3) < 0.01)");
}

TEST_F(AudioManagerTest, VolumesAreStoredAndEndACrossFadeCleanly) {
    Expect("m:PlayMusic('a')", 2.5, 1, 0);
    Expect("m:PlayMusic('b')", 1, 0.5, 0.5);
    // Setting a volume in the middle of the cross-fade ends it: a is silent and b takes the full
    // new volume.
    Expect("m.soundVolume = 0.8; m.effectVolume = 0.4", 0.25, 0, 0.8);
    // The rate scales both kinds of sound: 0.4 * 0.5 = 0.2 for the effect and 0.8 * 0.5 = 0.4 for
    // the music.
    Expect("m:PlayEffectLoop('a', 1); m.rateVolume = 0.5", 0.25, 0.2, 0.4);
    EXPECT_EQ(Settings::GetFloat("mGlobalVolume"), 0.8f);
    Lua("Engine.Destroy(m.sceneObject)");
    MakeManager();
    // The new manager reads the stored effect volume: 0.5 * 0.4 = 0.2. The rate of 0.5 is not
    // carried over, or this would be 0.1.
    Expect("m:PlayEffect('b', 0.5)", 0.25, 0, 0.2);
}

TEST_F(AudioManagerTest, TracksResumeWhereTheyWereLeft) {
    Expect("m:PlayMusicAutoKeepTime('a')", 1, 0.5, 0);
    Expect("m:PlayMusicAutoKeepTime('b')", 2.5, 0, 1);
    // Track a was left after one second and goes on from there. The unknown track must not touch
    // that position, although it brings a time of its own.
    Lua(R"(m:PlayMusicAutoKeepTime('a'); m:PlayMusicWithTime('unknown', 3)
           assert(math.abs(m:GetMusicCurrentTime() - 1) < 0.01))");
}

TEST_F(AudioManagerTest, APrefixedTrackIsKnownAgainByTheNameItWasAskedFor) {
    Lua("AudioManager.preName = 'en_'");
    Expect("m:PlayMusic('b')", 2.5, 0, 0, 1);
    // The name b stands for en_b here, and the manager has to see that it is already playing. A
    // restart would put the position at 0.5 instead of 2.5 + 0.5 = 3.
    Expect("m:PlayMusic('b')", 0.5, 0, 0, 1);
    Lua("assert(math.abs(m:GetMusicCurrentTime() - 3) < 0.01, m:GetMusicCurrentTime())");
    Expect("m:PlayMusicAutoKeepTime('a')", 2.5, 1, 0);
    Lua(R"(m:PlayMusicAutoKeepTime('b')
           assert(math.abs(m:GetMusicCurrentTime() - 3) < 0.01, m:GetMusicCurrentTime()))");
}

TEST_F(AudioManagerTest, OneShotsOverlapAndAreAllThatMuteSilences) {
    Expect("m:PlayEffect('a', 1); m:PlayEffect('b', 0.5)", 0.25, 1, 0.5);
    Expect("m:StopEffect(); AudioManager.preName = 'en_'; m:PlayEffect('b', 1)", 0.25, 0, 0, 1);
    // After five seconds the loop still sounds in spite of mute, while the one-shot is silent.
    Expect("m:StopEffect(); m.mute = true; m:PlayEffect('b', 1); m:PlayEffectLoop('a', 1)", 5, 1,
           0);
    Expect("m:PlayEffect('b', 1); m:StopEffectLoop()", 0.25, 0, 0);
}

TEST_F(AudioManagerTest, ALowerLevelTakesOnlyASilentChannel) {
    Expect("m:PlayEffectStopPrev('a', 1, 1, 3); m:PlayEffectStopPrev('b', 1, 1, 1)", 0.25, 1, 0);
    Expect("m:PlayEffectStopPrev('b', 1, 2, 1)", 0.25, 1, 1);
    // Asked for with the same third argument as a, en_b takes a's place. The sound of b, started
    // with another, goes on.
    Expect("m:PlayEffectStopPrev('en_b', 1, 1, 1)", 0.25, 0, 1, 1);
}

}  // namespace
}  // namespace tarvo
