/*
 * Plays generated tones through an AudioSource and measures them with an Ear, to check volume,
 * pitch, streaming, looping, pausing and the refusal of damaged files.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio.h"
#include "engine/content/bundle.h"
#include "engine/reflect/class.h"
#include "tests/support/fixture.h"
#include "tests/support/sound.h"

namespace tarvo {
namespace {

class AudioSourceTest : public EngineTest {
protected:
    static AudioSource& SourceOf(const std::string& file, const std::string& bytes) {
        // The file has to be called tone, with some extension, since the clip is loaded by that
        // name.
        AddResources({{file, ToBytes(bytes)}});
        auto& source = SceneObject::Create("speaker").AddComponent<AudioSource>();
        source.SetClip(Resources::Load<AudioClip>("tone"));
        return source;
    }

    Ear ear;
};

TEST_F(AudioSourceTest, AClipSoundsAtItsVolumeAndPitchUntilItsEnd) {
    AudioSource& source = SourceOf("tone.wav", ToneFile(320, 1));
    source.SetVolume(0.5f);
    source.SetPitch(2);
    source.Play();
    // Pitch 2 turns 320 Hz into 640 and goes through the clip twice as fast: 0.25 s reaches 0.5,
    // and 0.5625 s would reach 1.125, past the end.
    RunSeconds(0.25);
    EXPECT_NEAR(ear.Loudness(640), 0.5, 0.01);
    EXPECT_NEAR(source.Position(), 0.5, 0.001);
    RunSeconds(0.3125);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_NEAR(ear.Loudness(640), 0, 0.01);
}

TEST_F(AudioSourceTest, ALongClipIsStreamedAndSeeksAndLoopsWithoutAGap) {
    AudioSource& source = SourceOf("tone.ogg", ToneFile(320, 8, SoundFormat::Ogg));
    ASSERT_TRUE(source.Clip()->GetSound()->decoded.empty());
    source.SetLoop(true);
    source.SetPosition(5);
    source.Play();
    RunFrames(2);
    // A frame is 1/64 s, so 256 of them make 4 s: from 5 the clip wraps at 8, in frame 192, and
    // comes to 1. Listening after each frame shows a gap at the wrap.
    for (int frame = 2; frame < 4 * 64; ++frame) {
        ASSERT_NEAR(ear.Loudness(320), 1, 0.1) << frame;
        RunFrames();
    }
    EXPECT_NEAR(source.Position(), 1, 0.001);
    source.SetPosition(7.5f);
    source.SetLoop(false);
    RunSeconds(0.625);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, TheGlobalPauseHoldsSoundButAStoppedGameClockDoesNot) {
    AudioSource& source = SourceOf("tone.wav", ToneFile(320, 1));
    source.Play();
    RunFrames(16);
    Audio::SetPaused(true);
    // 200 frames are over 3 s, longer than the clip, so a pause that let it run on would end it.
    RunFrames(200);
    EXPECT_EQ(ear.Loudness(320), 0);
    EXPECT_TRUE(source.IsPlaying());
    Audio::SetPaused(false);
    Time::SetTimeScale(0);
    RunFrames(16);
    EXPECT_NEAR(source.Position(), 0.5, 0.001);
    source.GetSceneObject().SetActive(false);
    RunFrames(3);
    EXPECT_NEAR(ear.Loudness(320), 0, 0.001);
}

TEST_F(AudioSourceTest, ADamagedFileIsRefusedByName) {
    const std::string ogg = ToneFile(320, 1, SoundFormat::Ogg);
    // Nothing at all, bytes of no format, an Ogg file cut short, and the first 44 bytes of a WAV
    // file, the size of a plain header.
    for (const std::string& bytes : {std::string(), std::string(500, 'x'), ogg.substr(0, 200),
                                     ToneFile(320, 1).substr(0, 44)}) {
        EXPECT_FALSE(SourceOf("tone.ogg", bytes).Clip());
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("tone.ogg")));
    }
}

}  // namespace
}  // namespace tarvo
