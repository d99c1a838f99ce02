/*
 * Looks up clips by name in one table, which AddClips fills, and plays them on audio sources that
 * the manager adds to its own object. OnCreate adds four: one-shots, the looping effect and a pair
 * for music; numbered channels get theirs on first use. The play calls use these sources without a
 * check, so they need OnCreate to have run. A volume is a product of three factors, and a changed
 * player's factor goes to the settings store as well as to the sources. Music changes run as
 * routines that set the volumes frame by frame.
 */
#include "framework/audio/audio_manager.h"

#include "engine/content/settings.h"
#include "engine/reflect/class.h"

namespace tarvo {
namespace {

constexpr char kMusicVolumeKey[] = "mGlobalVolume";
constexpr char kEffectVolumeKey[] = "mGlobalEffectVolume";

// The sources are reused, so each setting is written anew and nothing remains of the clip before.
// Callers look the clip up first and do not come here without one.
void Restart(AudioSource& source, std::shared_ptr<AudioClip> clip, float volume, bool loop) {
    source.Stop();
    source.SetLoop(loop);
    source.SetPitch(1);
    source.SetVolume(volume);
    source.SetClip(std::move(clip));
    source.Play();
}

}  // namespace

void AudioManager::Describe(Class<AudioManager>& c) {
    using Self = AudioManager;
    c.Base<Component>()
        .Summary(
            "Music and sound effects by clip name: looping music that cross-fades over 2 seconds, "
            "one-shots, one looping effect and numbered channels with priorities; the content "
            "places it, and an unknown name plays nothing.")
        .Field("instance", &Self::instance, "the manager created last, or nil")
        .Field("preName", &Self::preName,
               "a prefix tried first in every look-up: a clip named preName .. name wins over "
               "one named name")
        .Field("avController", &Self::avController,
               "the content's multipliers of both volumes; nil counts as 1")
        .Field("mute", &Self::mute,
               "silences the one-shots of PlayEffect; loops, channels and music still play")
        .Property("soundVolume", &Self::SoundVolume, &Self::SetSoundVolume, kNotAuthored,
                  "the music volume, 0..1: reads the product of the player's factor, the "
                  "content's and rateVolume; a new value is the player's factor, kept in the "
                  "settings store, and ends a fade where it stands")
        .Property("effectVolume", &Self::EffectVolume, &Self::SetEffectVolume, kNotAuthored,
                  "the effect volume, 0..1: reads the product of the factors; a new value is the "
                  "player's factor, kept in the settings store, and plays from the next effect "
                  "on (the looping one at once)")
        .Property("rateVolume", &Self::RateVolume, &Self::SetRateVolume, kNotAuthored,
                  "a factor of both volumes that is not kept, 1 at first")
        .Method("AddClips", &Self::AddClips,
                "takes the clips of an object's AudioClipPrefab into the table of names; a name "
                "already there keeps its clip")
        .Method("GetAudioClip", &Self::GetAudioClip, "the clip of a name, preName first, or nil")
        .Method("PlayEffect", &Self::PlayEffect,
                "plays a clip once at a volume factor (name, volume), over any one-shots still "
                "sounding; nothing while mute")
        .Method("StopEffect", &Self::StopEffect, "stops every one-shot")
        .Method("PlayEffectLoop", &Self::PlayEffectLoop,
                "plays a clip over and over at a volume factor (name, volume), in place of the "
                "looping effect before")
        .Method("StopEffectLoop", &Self::StopEffectLoop,
                "stops the effect that PlayEffectLoop started; nothing if none plays")
        .Method("PlayEffectStopPrev", &Self::PlayEffectStopPrev,
                "plays a clip on a numbered channel (name, volume, channel, level), cutting off "
                "what it plays; refused while the channel sounds and level is below that of the "
                "last effect started on any channel")
        .Method("PlayMusic", &Self::PlayMusic,
                "cross-fades to a looping track from its start, over 2 seconds; the track that "
                "plays already goes on")
        .Method("StopMusic", &Self::StopMusic, "stops the present track")
        .Method("PlayMusicAutoKeepTime", &Self::PlayMusicAutoKeepTime,
                "remembers where the present track is, and plays a track from where it was "
                "last left, or from its start")
        .Method("PlayMusicWithTime", &Self::PlayMusicWithTime,
                "plays a track as PlayMusic does, from a position in seconds (name, time)")
        .Method("GetMusicCurrentTime", &Self::GetMusicCurrentTime,
                "where the present track is, in seconds, or 0 without one")
        .Method("PauseMusic", &Self::PauseMusic,
                "fades the music to silence over 2 seconds; the track runs on unheard")
        .Method("RestartMusic", &Self::RestartMusic,
                "fades paused music back to its volume over 2 seconds; nothing unless paused");
}

void AudioManager::OnCreate() {
    instance = this;
    mGlobalVolume_ = Settings::GetFloat(kMusicVolumeKey, 1);
    mGlobalEffectVolume_ = Settings::GetFloat(kEffectVolumeKey, 1);
    // The list holds pointers to the members, so that the loop fills the members themselves and
    // not copies of them.
    for (Ref<AudioSource>* source : {&effectOneShotAudioSource_, &effectLoopAudioSource_,
                                     &currMusicAudioSource_, &fadeMusicAudioSource_}) {
        *source = GetSceneObject().AddComponent<AudioSource>();
    }
}

float AudioManager::SoundVolume() const {
    // An empty avController counts as 1. With a player's factor of 0.5, a content factor of 0.8
    // and a rate of 1, the result is 0.4.
    return mGlobalVolume_ * (avController ? avController->musicVolume : 1) * mRateVolume_;
}

float AudioManager::EffectVolume() const {
    return mGlobalEffectVolume_ * (avController ? avController->effectVolume : 1) * mRateVolume_;
}

void AudioManager::SetSoundVolume(float value) {
    // exchange stores the new factor and returns the old one, so setting the same value again
    // neither writes to the store nor ends a fade.
    if (std::exchange(mGlobalVolume_, value) != value) ApplySoundVolume();
}

void AudioManager::SetEffectVolume(float value) {
    if (std::exchange(mGlobalEffectVolume_, value) != value) ApplyEffectVolume();
}

void AudioManager::SetRateVolume(float value) {
    // Before its creation the manager has not read the stored factors, and must not replace them.
    if (std::exchange(mRateVolume_, value) == value || !IsCreated()) return;
    // The rate itself is not written; these calls store the player's factors unchanged and bring
    // the sources up to date. As with a new music volume, a running fade ends here.
    ApplyEffectVolume();
    ApplySoundVolume();
}

void AudioManager::ApplySoundVolume() {
    Settings::SetFloat(kMusicVolumeKey, mGlobalVolume_);
    // Ends a pause fade as well as a cross-fade, since both are routines of this component. A fade
    // left running would set the volume again on its next step.
    StopAllRoutines();
    // Without its fade nothing else would ever silence the outgoing track.
    if (fadeMusicAudioSource_) fadeMusicAudioSource_->Stop();
    // A track that is still fading in jumps to the full product. The sources are tested because
    // the setter can be called before OnCreate has added them.
    if (currMusicAudioSource_) currMusicAudioSource_->SetVolume(SoundVolume());
}

void AudioManager::ApplyEffectVolume() {
    Settings::SetFloat(kEffectVolumeKey, mGlobalEffectVolume_);
    if (effectLoopAudioSource_) effectLoopAudioSource_->SetVolume(EffectVolume());
}

void AudioManager::AddClips(const SceneObject& o) {
    // Reads the clip list directly, so the prefab needs no Init, and a name that occurs twice is
    // no error here: the first living clip keeps it.
    const auto* const prefab = o.GetComponent<AudioClipPrefab>();
    if (!prefab) return;
    for (const auto& clip : prefab->audioClips) {
        // A clip that went with its bundle does not keep its name from the one that is loaded anew.
        if (IsAlive(clip) && !IsAlive(clipMap_[clip->name])) clipMap_[clip->name] = clip;
    }
}

std::shared_ptr<AudioClip> AudioManager::GetAudioClip(const std::string& n) const {
    // With preName "a_" and the name "hit", this tries "a_hit" and then "hit". A prefixed clip
    // that is no longer alive does not block the plain one.
    for (const std::string& name : {preName + n, n}) {
        const auto found = clipMap_.find(name);
        if (found != clipMap_.end() && IsAlive(found->second)) return found->second;
    }
    return nullptr;
}

void AudioManager::PlayEffect(const std::string& n, float v) {
    // While mute, the look-up is skipped and the call ends as it does for an unknown name.
    const auto clip = mute ? nullptr : GetAudioClip(n);
    if (!clip) return;
    effectOneShotAudioSource_->SetPitch(1);
    effectOneShotAudioSource_->SetVolume(EffectVolume() * v);
    effectOneShotAudioSource_->PlayOneShot(clip.get());
}

void AudioManager::PlayEffectLoop(const std::string& n, float v) {
    // An unknown name leaves the present loop playing, because Restart is what stops it.
    if (auto clip = GetAudioClip(n))
        Restart(*effectLoopAudioSource_, clip, EffectVolume() * v, true);
}

void AudioManager::PlayEffectStopPrev(const std::string& n, float v, int ch, int level) {
    const auto clip = GetAudioClip(n);
    if (!clip) return;
    // The index creates an empty entry for a new channel, and the reference lets the source added
    // below land in the map for later calls. An unknown name has returned by now, so it creates no
    // channel.
    Ref<AudioSource>& source = effectAudioSources_[ch];
    if (!source) source = GetSceneObject().AddComponent<AudioSource>();
    // The level is shared by all channels, but it matters only where something sounds. After an
    // effect of level 3 on channel 1, level 1 is refused on a sounding channel 2, yet accepted on
    // a silent one, which lowers the shared level to 1.
    if (source->IsPlaying() && level < effectLevel_) return;
    effectLevel_ = level;
    Restart(*source, clip, EffectVolume() * v, false);
}

// By the clip that a name finds, which with a prefix has another name than the one asked for.
bool AudioManager::IsCurrentMusic(const AudioClip& clip) const {
    const auto& current = currMusicAudioSource_->Clip();
    // A stopped track is not current, so asking for it again starts it anew. One faded out by
    // PauseMusic still counts, as its source keeps playing.
    return current && current->name == clip.name && currMusicAudioSource_->IsPlaying();
}

void AudioManager::PlayMusic(const std::string& name) {
    const auto clip = GetAudioClip(name);
    if (!clip || IsCurrentMusic(*clip)) return;
    // An earlier fade would end first, and cut off the track that this one is fading out.
    crossFade_.Stop();
    // When a fade is cut short, the track that was fading in becomes the outgoing one, and the
    // source of the older track is taken for the new clip.
    crossFade_ = StartRoutine(CrossFade(clip));
}

void AudioManager::PlayMusicAutoKeepTime(const std::string& name) {
    // The position is saved before anything can swap the sources. The key is the clip's own name,
    // which includes a prefix if one was used.
    if (const auto& clip = currMusicAudioSource_->Clip()) {
        musicTimeKeep_[clip->name] = GetMusicCurrentTime();
    }
    const auto clip = GetAudioClip(name);
    const auto kept = clip ? musicTimeKeep_.find(clip->name) : musicTimeKeep_.end();
    // Without a clip, kept is the end iterator, so the first test returns before the clip is
    // dereferenced. The track that plays already also goes to PlayMusic, which leaves it alone;
    // the other path would move its position.
    if (kept == musicTimeKeep_.end() || IsCurrentMusic(*clip)) return PlayMusic(name);
    PlayMusicWithTime(name, kept->second);
}

void AudioManager::PlayMusicWithTime(const std::string& name, float time) {
    // Without this test an unknown name would change no track, and the line that sets the position
    // would move the present one.
    if (!GetAudioClip(name)) return;
    PlayMusic(name);
    // This relies on CrossFade having swapped the sources by the time PlayMusic returns; otherwise
    // the outgoing track would be moved. If the track was playing already, it simply jumps to the
    // given time.
    currMusicAudioSource_->SetPosition(time);
}

float AudioManager::GetMusicCurrentTime() const {
    return currMusicAudioSource_->Clip() ? currMusicAudioSource_->Position() : 0;
}

float AudioManager::FadeProgress(double start) {
    // With a fade time of 2 seconds, a start at 10 and a present time of 10.5 give 0.25. The clamp
    // makes the last value exactly 1, which the fade loops compare with to end.
    return Clamp01(static_cast<float>((Time::Now() - start) / kFadeTime));
}

Routine AudioManager::CrossFade(std::shared_ptr<AudioClip> clip) {
    // The swap must come first: Restart then takes over the source that was silent or fading out,
    // while the playing track moves to the fading role.
    std::swap(currMusicAudioSource_, fadeMusicAudioSource_);
    Restart(*currMusicAudioSource_, clip, 0, true);
    for (const double start = Time::Now();;) {
        const float t = FadeProgress(start);
        // SoundVolume is read at each step. At a volume of 0.8 and t of 0.25, the new track plays
        // at 0.2 and the old one at 0.6.
        currMusicAudioSource_->SetVolume(t * SoundVolume());
        fadeMusicAudioSource_->SetVolume((1 - t) * SoundVolume());
        if (t == 1) break;
        co_await EndOfFrame{};
    }
    fadeMusicAudioSource_->Stop();
}

Routine AudioManager::FadeToPaused(bool paused) {
    // A request for the state already set ends here, so a second PauseMusic does not start another
    // fade.
    if (std::exchange(bgPause_, paused) == paused) co_return;
    const float old = currMusicAudioSource_->Volume();
    // The opposite request changes bgPause_, which ends this loop on its next test, so the two
    // fades do not keep pulling the volume apart. The new one starts from the volume reached:
    // paused at 0.8 and restarted a second later, the music rises from about 0.4.
    for (const double start = Time::Now(); bgPause_ == paused;) {
        const float t = FadeProgress(start);
        currMusicAudioSource_->SetVolume(Lerp(old, paused ? 0 : SoundVolume(), t));
        if (t == 1) break;
        co_await EndOfFrame{};
    }
}

}  // namespace tarvo
