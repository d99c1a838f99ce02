#include "framework/audio/audio_manager.h"

#include "engine/content/settings.h"
#include "engine/reflect/class.h"

namespace tarvo {
namespace {

constexpr char kMusicVolumeKey[] = "mGlobalVolume";
constexpr char kEffectVolumeKey[] = "mGlobalEffectVolume";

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
        .Field("instance", &Self::instance)
        .Field("preName", &Self::preName)
        .Field("avController", &Self::avController)
        .Field("mute", &Self::mute)
        .Property("soundVolume", &Self::SoundVolume, &Self::SetSoundVolume, kNotAuthored)
        .Property("effectVolume", &Self::EffectVolume, &Self::SetEffectVolume, kNotAuthored)
        .Property("rateVolume", &Self::RateVolume, &Self::SetRateVolume, kNotAuthored)
        .Method("AddClips", &Self::AddClips)
        .Method("GetAudioClip", &Self::GetAudioClip)
        .Method("PlayEffect", &Self::PlayEffect)
        .Method("StopEffect", &Self::StopEffect)
        .Method("PlayEffectLoop", &Self::PlayEffectLoop)
        .Method("StopEffectLoop", &Self::StopEffectLoop)
        .Method("PlayEffectStopPrev", &Self::PlayEffectStopPrev)
        .Method("PlayMusic", &Self::PlayMusic)
        .Method("StopMusic", &Self::StopMusic)
        .Method("PlayMusicAutoKeepTime", &Self::PlayMusicAutoKeepTime)
        .Method("PlayMusicWithTime", &Self::PlayMusicWithTime)
        .Method("GetMusicCurrentTime", &Self::GetMusicCurrentTime)
        .Method("PauseMusic", &Self::PauseMusic)
        .Method("RestartMusic", &Self::RestartMusic);
}

void AudioManager::OnCreate() {
    instance = this;
    mGlobalVolume_ = Settings::GetFloat(kMusicVolumeKey, 1);
    mGlobalEffectVolume_ = Settings::GetFloat(kEffectVolumeKey, 1);
    for (Ref<AudioSource>* source : {&effectOneShotAudioSource_, &effectLoopAudioSource_,
                                     &currMusicAudioSource_, &fadeMusicAudioSource_}) {
        *source = GetSceneObject().AddComponent<AudioSource>();
    }
}

float AudioManager::SoundVolume() const {
    return mGlobalVolume_ * (avController ? avController->musicVolume : 1) * mRateVolume_;
}

float AudioManager::EffectVolume() const {
    return mGlobalEffectVolume_ * (avController ? avController->effectVolume : 1) * mRateVolume_;
}

void AudioManager::SetSoundVolume(float value) {
    if (std::exchange(mGlobalVolume_, value) != value) ApplySoundVolume();
}

void AudioManager::SetEffectVolume(float value) {
    if (std::exchange(mGlobalEffectVolume_, value) != value) ApplyEffectVolume();
}

void AudioManager::SetRateVolume(float value) {
    // Before its creation the manager has not read the stored factors, and must not replace them.
    if (std::exchange(mRateVolume_, value) == value || !IsCreated()) return;
    ApplyEffectVolume();
    ApplySoundVolume();
}

void AudioManager::ApplySoundVolume() {
    Settings::SetFloat(kMusicVolumeKey, mGlobalVolume_);
    StopAllRoutines();
    // Without its fade nothing else would ever silence the outgoing track.
    if (fadeMusicAudioSource_) fadeMusicAudioSource_->Stop();
    if (currMusicAudioSource_) currMusicAudioSource_->SetVolume(SoundVolume());
}

void AudioManager::ApplyEffectVolume() {
    Settings::SetFloat(kEffectVolumeKey, mGlobalEffectVolume_);
    if (effectLoopAudioSource_) effectLoopAudioSource_->SetVolume(EffectVolume());
}

void AudioManager::AddClips(const SceneObject& o) {
    const auto* const prefab = o.GetComponent<AudioClipPrefab>();
    if (!prefab) return;
    for (const auto& clip : prefab->audioClips) {
        // A clip that went with its bundle does not keep its name from the one that is loaded anew.
        if (IsAlive(clip) && !IsAlive(clipMap_[clip->name])) clipMap_[clip->name] = clip;
    }
}

std::shared_ptr<AudioClip> AudioManager::GetAudioClip(const std::string& n) const {
    for (const std::string& name : {preName + n, n}) {
        const auto found = clipMap_.find(name);
        if (found != clipMap_.end() && IsAlive(found->second)) return found->second;
    }
    return nullptr;
}

void AudioManager::PlayEffect(const std::string& n, float v) {
    const auto clip = mute ? nullptr : GetAudioClip(n);
    if (!clip) return;
    effectOneShotAudioSource_->SetPitch(1);
    effectOneShotAudioSource_->SetVolume(EffectVolume() * v);
    effectOneShotAudioSource_->PlayOneShot(clip.get());
}

void AudioManager::PlayEffectLoop(const std::string& n, float v) {
    if (auto clip = GetAudioClip(n))
        Restart(*effectLoopAudioSource_, clip, EffectVolume() * v, true);
}

void AudioManager::PlayEffectStopPrev(const std::string& n, float v, int ch, int level) {
    const auto clip = GetAudioClip(n);
    if (!clip) return;
    Ref<AudioSource>& source = effectAudioSources_[ch];
    if (!source) source = GetSceneObject().AddComponent<AudioSource>();
    if (source->IsPlaying() && level < effectLevel_) return;
    effectLevel_ = level;
    Restart(*source, clip, EffectVolume() * v, false);
}

bool AudioManager::IsCurrentMusic(const std::string& name) const {
    const auto& clip = currMusicAudioSource_->Clip();
    return clip && clip->name == name && currMusicAudioSource_->IsPlaying();
}

void AudioManager::PlayMusic(const std::string& name) {
    const auto clip = GetAudioClip(name);
    if (!clip || IsCurrentMusic(name)) return;
    // An earlier fade would end first, and cut off the track that this one is fading out.
    crossFade_.Stop();
    crossFade_ = StartRoutine(CrossFade(clip));
}

void AudioManager::PlayMusicAutoKeepTime(const std::string& name) {
    if (const auto& clip = currMusicAudioSource_->Clip()) {
        musicTimeKeep_[clip->name] = GetMusicCurrentTime();
    }
    const auto kept = musicTimeKeep_.find(name);
    if (kept == musicTimeKeep_.end() || IsCurrentMusic(name)) return PlayMusic(name);
    PlayMusicWithTime(name, kept->second);
}

void AudioManager::PlayMusicWithTime(const std::string& name, float time) {
    if (!GetAudioClip(name)) return;
    PlayMusic(name);
    currMusicAudioSource_->SetPosition(time);
}

float AudioManager::GetMusicCurrentTime() const {
    return currMusicAudioSource_->Clip() ? currMusicAudioSource_->Position() : 0;
}

float AudioManager::FadeProgress(double start) {
    return Clamp01(static_cast<float>((Time::Now() - start) / kFadeTime));
}

Routine AudioManager::CrossFade(std::shared_ptr<AudioClip> clip) {
    std::swap(currMusicAudioSource_, fadeMusicAudioSource_);
    Restart(*currMusicAudioSource_, clip, 0, true);
    for (const double start = Time::Now();;) {
        const float t = FadeProgress(start);
        currMusicAudioSource_->SetVolume(t * SoundVolume());
        fadeMusicAudioSource_->SetVolume((1 - t) * SoundVolume());
        if (t == 1) break;
        co_await EndOfFrame{};
    }
    fadeMusicAudioSource_->Stop();
}

Routine AudioManager::FadeToPaused(bool paused) {
    if (std::exchange(bgPause_, paused) == paused) co_return;
    const float old = currMusicAudioSource_->Volume();
    for (const double start = Time::Now(); bgPause_ == paused;) {
        const float t = FadeProgress(start);
        currMusicAudioSource_->SetVolume(Lerp(old, paused ? 0 : SoundVolume(), t));
        if (t == 1) break;
        co_await EndOfFrame{};
    }
}

}  // namespace tarvo
