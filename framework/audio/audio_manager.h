// Music and sound effects by name: looping music that cross-fades, one-shots, one looping effect
// and numbered channels with priorities. The content places it in a scene; an unknown name plays
// nothing.
#pragma once

#include "framework/audio/audio_content.h"

namespace tarvo {

class AudioManager final : public Component {
public:
    static void Describe(Class<AudioManager>& c);

    // The last one created.
    static inline Ref<AudioManager> instance;
    // A clip of this prefix and the name is preferred to one of the name alone.
    static inline std::string preName;

    // The getters give the product of all factors; the setters take the player's own, and store it.
    float SoundVolume() const;
    void SetSoundVolume(float value);
    float EffectVolume() const;
    void SetEffectVolume(float value);
    // A factor of both, which is not stored.
    float RateVolume() const { return mRateVolume_; }
    void SetRateVolume(float value);

    // Takes the clips of the object's AudioClipPrefab. The first clip of a name wins.
    void AddClips(const SceneObject& o);
    std::shared_ptr<AudioClip> GetAudioClip(const std::string& n) const;

    void PlayEffect(const std::string& n, float v);
    void StopEffect() { effectOneShotAudioSource_->Stop(); }
    void PlayEffectLoop(const std::string& n, float v);
    void StopEffectLoop() { effectLoopAudioSource_->Stop(); }
    // Cuts off what the channel plays, unless `level` is below that of the last effect which was
    // started on any channel.
    void PlayEffectStopPrev(const std::string& n, float v, int ch, int level);

    void PlayMusic(const std::string& name);
    void StopMusic() { currMusicAudioSource_->Stop(); }
    // Remembers where the present track is, and resumes the new one where it was left.
    void PlayMusicAutoKeepTime(const std::string& name);
    void PlayMusicWithTime(const std::string& name, float time);
    float GetMusicCurrentTime() const;
    // These only fade: the track runs on in silence.
    void PauseMusic() { StartRoutine(FadeToPaused(true)); }
    void RestartMusic() { StartRoutine(FadeToPaused(false)); }

    void OnCreate() override;

    Ref<AudioVolumeController> avController;
    // Silences the one-shots only.
    bool mute = false;

private:
    static constexpr float kFadeTime = 2;

    static float FadeProgress(double start);
    Routine CrossFade(std::shared_ptr<AudioClip> clip);
    Routine FadeToPaused(bool paused);
    void ApplySoundVolume();
    void ApplyEffectVolume();
    bool IsCurrentMusic(const AudioClip& clip) const;

    float mGlobalVolume_ = 1;
    float mGlobalEffectVolume_ = 1;
    float mRateVolume_ = 1;
    bool bgPause_ = false;
    int effectLevel_ = 1;

    Ref<AudioSource> effectOneShotAudioSource_;
    Ref<AudioSource> effectLoopAudioSource_;
    // These two swap roles at every change of the music.
    Ref<AudioSource> currMusicAudioSource_;
    Ref<AudioSource> fadeMusicAudioSource_;
    std::map<int, Ref<AudioSource>> effectAudioSources_;
    RoutineHandle crossFade_;

    std::map<std::string, std::shared_ptr<AudioClip>> clipMap_;
    std::map<std::string, float> musicTimeKeep_;
};

}  // namespace tarvo
