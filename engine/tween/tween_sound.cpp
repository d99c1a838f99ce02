/*
 * Plays clips on throwaway objects, fades sources out and renders tones. Play leaves a routine
 * behind that removes the object once its source falls silent. FadeOut does its work inside the
 * course of a number tween, and MakeClip sums up a phase sample by sample.
 */
#include "engine/tween/tween_sound.h"

#include "engine/reflect/class.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"

namespace tarvo::engine {
namespace {

Routine DestroyWhenSilent(Ref<AudioSource> source) {
    while (source->IsPlaying()) co_await NextFrame{};
    // Takes the whole object away, not just the source.
    Destroy(source->GetSceneObject());
}

}  // namespace

void TweenSound::Describe(Class<TweenSound>& c) {
    c.Summary("Sounds that play and are forgotten, and fades.")
        .Static(
            "Play",
            [](AudioClip& clip, std::optional<float> volume) {
                return &Play(clip, volume.value_or(1));
            },
            "plays a clip once at a volume (1 if none) on an object of its own, which goes when "
            "the clip ends; gives its source")
        .Static("FadeOut", &FadeOut,
                "fades a source out over seconds, stops it and gives it its volume back; gives "
                "the tween");
}

AudioSource& TweenSound::Play(AudioClip& clip, float volume) {
    auto& source = SceneObject::Create("Sound").AddComponent<AudioSource>();
    source.SetClip(clip.Share<AudioClip>());
    source.SetVolume(volume);
    // Playing has to begin before the routine checks, since a source that is not playing counts as
    // done.
    source.Play();
    source.StartRoutine(DestroyWhenSilent(source));
    return source;
}

// By way of its course, which leaves both of the tween's callbacks to the caller.
Tween& TweenSound::FadeOut(AudioSource& source, float seconds) {
    // Naming the source's object as owner ends the tween if that object is destroyed.
    return Tweens::Number(source.Volume(), 0, seconds, &source.GetSceneObject())
        .Along([source = Ref<AudioSource>(source)](Vector4 from, Vector4 to, float t) {
            const Vector4 volume = glm::mix(from, to, t);
            // Stops before the volume is restored, or the sound would be heard at full volume
            // again. From 0.8, the source is at 0.4 halfway; at the end it is stopped and set back
            // to 0.8, while the tween's own value is 0.
            if (source && t >= 1) source->Stop();
            if (source) source->SetVolume(t >= 1 ? from.x : volume.x);
            return volume;
        });
}

void TweenTone::Describe(Class<TweenTone>& c) {
    c.Summary("A beep, chirp or sweep made from two curves that run from 0 to 1 over its length.")
        .Constructor<>("a beep of 0.2 s at 440 Hz")
        .Field("seconds", &TweenTone::seconds, "how long it lasts")
        .Field("hertz", &TweenTone::hertz, "its pitch over its length, in hertz")
        .Field("volume", &TweenTone::volume, "its loudness over its length, from 0 to 1")
        .Method("MakeClip", &TweenTone::MakeClip, "renders it into a clip");
}

std::shared_ptr<AudioClip> TweenTone::MakeClip() const {
    constexpr int kRate = 44'100;
    // The negated test also turns away a length that is not a number.
    if (!(seconds > 0 && seconds <= kLongestSeconds)) throw Error("a tone lasts up to 10 seconds");
    // Rounding up gives even the shortest tone one sample; the default 0.2 s gives 8820.
    std::vector<float> samples(CeilToInt(seconds * kRate));
    double phase = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / samples.size();
        samples[i] = volume.Evaluate(t) * static_cast<float>(std::sin(phase));
        // Adding up the phase keeps the wave unbroken while the pitch changes. At 440 Hz a step is
        // about 0.063 radians, or some 100 samples a wave.
        phase += 2 * std::numbers::pi * hertz.Evaluate(t) / kRate;
    }
    return std::make_shared<AudioClip>(Sound::FromMono(samples, kRate));
}

}  // namespace tarvo::engine
