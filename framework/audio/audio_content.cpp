/*
 * Holds the clips, audio sources and volume factors that content carries as components.
 * AudioClipPrefab serves its list in two ways: a reader may walk audioClips directly, while Get
 * sees only what the last Init indexed. A change to the list after Init is unknown to Get until
 * Init runs again.
 */
#include "framework/audio/audio_content.h"

#include "engine/reflect/class.h"

namespace tarvo {

void AudioVolumeController::Describe(Class<AudioVolumeController>& c) {
    c.Base<Component>()
        .Summary("The content's own multipliers of the player's two volumes.")
        .Field("musicVolume", &AudioVolumeController::musicVolume,
               "the factor of the music volume, 1 for none")
        .Field("effectVolume", &AudioVolumeController::effectVolume,
               "the factor of the effect volume, 1 for none");
}

void AudioClipPrefab::Describe(Class<AudioClipPrefab>& c) {
    c.Base<Component>()
        .Summary(
            "Clips that an object template carries, for AudioManager:AddClips to take by name.")
        .Field("audioClips", &AudioClipPrefab::audioClips, "the clips, each known by its name")
        .Method("Init", &AudioClipPrefab::Init,
                "indexes the clips for Get; an error when two have one name")
        .Method("Get", &AudioClipPrefab::Get, "the clip of a name, or nil; needs Init first");
}

void AudioClipPrefab::Init() {
    map_.clear();
    for (const auto& clip : audioClips) {
        // The IsAlive test comes first, so the name of a dead clip is not read. emplace does not
        // overwrite: its second is false when the name is taken, and only then is the throw
        // reached.
        if (!IsAlive(clip) || map_.emplace(clip->name, clip).second) continue;
        throw Error("there are two clips named \"" + clip->name + "\"");
    }
}

std::shared_ptr<AudioClip> AudioClipPrefab::Get(const std::string& k) const {
    const auto found = map_.find(k);
    return found == map_.end() ? nullptr : found->second;
}

void AudioSourcePrefab::Describe(Class<AudioSourcePrefab>& c) {
    c.Base<Component>()
        .Summary("Points at an audio source: its own object's, unless a template names another.")
        .Field("audioSource", &AudioSourcePrefab::audioSource,
               "the source; left empty, it becomes the one on the same object when created");
}

void AudioSourcePrefab::OnCreate() {
    // Runs once at creation; a source that is already set is kept.
    if (!audioSource) audioSource = GetSceneObject().GetComponent<AudioSource>();
}

}  // namespace tarvo
