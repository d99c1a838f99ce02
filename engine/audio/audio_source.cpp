/*
 * Plays one clip through voice_ and overlapping one-shots through oneShots_. The setters keep
 * their values in options_, from which Play builds a new voice, and pass volume and pitch on to a
 * voice that exists. Changing the loop setting or the position of a playing clip restarts it
 * through Play. options_.startSeconds is good for one start: Play uses it up, and stopping clears
 * it.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/reflect/class.h"

namespace tarvo::engine {

void AudioSource::Describe(Class<AudioSource>& c) {
    c.Base<Component>()
        .Summary(
            "Plays a clip, and any number of one-shots over it, while it is active and "
            "enabled.")
        .Property("clip", &AudioSource::Clip, &AudioSource::SetClip,
                  "the clip that Play plays; another clip ends the one that is playing")
        .Property("loop", &AudioSource::Loops, &AudioSource::SetLoop,
                  "whether the clip starts over when it ends")
        .Property("volume", &AudioSource::Volume, &AudioSource::SetVolume, "from 0 to 1")
        .Property("pitch", &AudioSource::Pitch, &AudioSource::SetPitch,
                  "1 as recorded; 2 is an octave higher and twice as fast")
        .Field("playOnEnable", &AudioSource::playOnEnable,
               "whether the clip plays whenever the source is enabled")
        .Property("position", &AudioSource::Position, &AudioSource::SetPosition, kNotAuthored,
                  "seconds into the clip; set while it is not playing, where the next Play begins")
        .Property("isPlaying", &AudioSource::IsPlaying, "whether the clip or a one-shot sounds")
        .Method("Play", &AudioSource::Play, "plays the clip; one that is playing starts over")
        .Method(
            "PlayOneShot",
            [](AudioSource& self, const AudioClip* clip, std::optional<float> volumeScale) {
                self.PlayOneShot(clip, volumeScale.value_or(1));
            },
            "plays a clip once over whatever sounds, at the source's volume times the scale given "
            "(1 if none), without cutting earlier one-shots")
        .Method("Stop", &AudioSource::Stop, "stops the clip and the one-shots");
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again lets it play on and keeps the start position.
    if (clip != clip_) StopClip();
    clip_ = std::move(clip);
}

// The new setting is stored before SetPosition restarts the clip where it is, so the new voice is
// built with it. Setting the present value again restarts nothing.
void AudioSource::SetLoop(bool loop) {
    // What is queued ahead was read for the other setting.
    if (std::exchange(options_.loop, loop) != loop && IsClipPlaying()) SetPosition(Position());
}

void AudioSource::SetVolume(float volume) {
    options_.volume = Clamp01(volume);
    if (voice_) voice_->SetVolume(volume);
}

void AudioSource::SetPitch(float pitch) {
    options_.pitch = Clamp(pitch, Voice::kLowestPitch, Voice::kHighestPitch);
    if (voice_) voice_->SetPitch(pitch);
}

float AudioSource::Position() const {
    return static_cast<float>(IsClipPlaying() ? voice_->Seconds() : options_.startSeconds);
}

void AudioSource::SetPosition(float seconds) {
    // Written so that NaN, which fails the comparison, becomes 0 like a negative number.
    options_.startSeconds = seconds > 0 ? seconds : 0;
    if (IsClipPlaying()) Play();
}

bool AudioSource::IsPlaying() const {
    return IsClipPlaying() || std::ranges::any_of(oneShots_, &Voice::IsPlaying);
}

void AudioSource::Play() {
    // Comes before the checks, so the earlier voice ends even if nothing can start now.
    voice_.reset();
    if (!IsActiveAndEnabled() || !IsAlive(clip_)) return;
    voice_ = std::make_unique<Voice>(clip_->GetSound(), options_);
    // Cleared only after the voice has read it, so that the next Play begins at 0. A Play that
    // returned early above leaves the position for a later one.
    options_.startSeconds = 0;
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
    if (!IsActiveAndEnabled() || !clip || clip->IsDestroyed()) return;
    // Finished one-shots are removed only here and in Stop. It must precede the size check, or
    // they would count towards the limit and cost a sounding one its place.
    std::erase_if(oneShots_, [](const auto& shot) { return !shot->IsPlaying(); });
    // New ones go to the back, so the front is the oldest. With 32 still sounding, the next one
    // ends the first.
    if (oneShots_.size() == kMostOneShots) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back(std::make_unique<Voice>(
        clip->GetSound(), Voice::Options{.volume = Volume() * volumeScale, .pitch = Pitch()}));
}

void AudioSource::Stop() {
    StopClip();
    oneShots_.clear();
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::StopClip() {
    voice_.reset();
    // Reset even if nothing plays, so a position set earlier does not survive a stop or a change
    // of clip.
    options_.startSeconds = 0;
}

}  // namespace tarvo::engine
