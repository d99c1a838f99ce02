#include "framework/audio/audio_content.h"

#include "engine/reflect/class.h"

namespace tarvo {

void AudioVolumeController::Describe(Class<AudioVolumeController>& c) {
    c.Base<Component>()
        .Field("musicVolume", &AudioVolumeController::musicVolume)
        .Field("effectVolume", &AudioVolumeController::effectVolume);
}

void AudioClipPrefab::Describe(Class<AudioClipPrefab>& c) {
    c.Base<Component>()
        .Field("audioClips", &AudioClipPrefab::audioClips)
        .Method("Init", &AudioClipPrefab::Init)
        .Method("Get", &AudioClipPrefab::Get);
}

void AudioClipPrefab::Init() {
    map_.clear();
    for (const auto& clip : audioClips) {
        if (!IsAlive(clip) || map_.emplace(clip->name, clip).second) continue;
        throw Error("there are two clips named \"" + clip->name + "\"");
    }
}

std::shared_ptr<AudioClip> AudioClipPrefab::Get(const std::string& k) const {
    const auto found = map_.find(k);
    return found == map_.end() ? nullptr : found->second;
}

void AudioSourcePrefab::Describe(Class<AudioSourcePrefab>& c) {
    c.Base<Component>().Field("audioSource", &AudioSourcePrefab::audioSource);
}

void AudioSourcePrefab::OnCreate() {
    if (!audioSource) audioSource = GetSceneObject().GetComponent<AudioSource>();
}

}  // namespace tarvo
