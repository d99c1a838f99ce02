// Plays a clip, and any number of one-shots over it. It sounds only while it is active and enabled.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/voice.h"
#include "engine/scene/component.h"

namespace tarvo::engine {

class AudioSource final : public Component {
public:
    static void Describe(Class<AudioSource>& c);

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    // Another clip ends the one that is playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool Loops() const { return options_.loop; }
    void SetLoop(bool loop);
    // From 0 to 1.
    float Volume() const { return options_.volume; }
    void SetVolume(float volume);
    // 2 is an octave higher and twice as fast.
    float Pitch() const { return options_.pitch; }
    void SetPitch(float pitch);

    // Seconds into the clip. Set while the clip is not playing, it is where the next Play begins.
    float Position() const;
    void SetPosition(float seconds);

    // The clip or a one-shot.
    bool IsPlaying() const;
    // A clip that is playing starts over.
    void Play();
    // At the source's present volume and pitch, which it keeps to its end.
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1);
    // The one-shots too.
    void Stop();

    void OnEnable() override;
    void OnDisable() override { Stop(); }

    bool playOnEnable = false;

private:
    // Beyond this the oldest gives way, so that a burst of effects cannot take every voice.
    static constexpr std::size_t kMostOneShots = 32;

    bool IsClipPlaying() const { return voice_ && voice_->IsPlaying(); }
    void StopClip();

    std::shared_ptr<AudioClip> clip_;
    Voice::Options options_;
    std::unique_ptr<Voice> voice_;
    std::vector<std::unique_ptr<Voice>> oneShots_;
};

}  // namespace tarvo::engine
