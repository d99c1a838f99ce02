// Sound for those who tween: clips that play and are forgotten, fades, and tones made from curves.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/tween/tween.h"

namespace tarvo::engine {

class TweenSound {
public:
    static void Describe(Class<TweenSound>& c);

    // On an object of its own, which goes when the clip has ended or the scene does.
    static AudioSource& Play(AudioClip& clip, float volume);
    // Stops the source once it is silent, and gives it its volume back.
    static Tween& FadeOut(AudioSource& source, float seconds);
};

// A beep, chirp or sweep. Both curves run from 0 to 1 over the tone's length.
class TweenTone final : public Object {
public:
    static constexpr float kLongestSeconds = 10;

    static void Describe(Class<TweenTone>& c);

    std::shared_ptr<AudioClip> MakeClip() const;

    float seconds = 0.2f;
    AnimationCurve hertz{{0, 440}};
    AnimationCurve volume{{0, 0}, {0.05f, 0.5f}, {1, 0}};
};

}  // namespace tarvo::engine
