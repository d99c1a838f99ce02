// The small components with which content hands clips, sources and volumes to the audio manager.
#pragma once

#include <map>

#include "engine/audio/audio_source.h"
#include "framework/core/prelude.h"

namespace tarvo {

// The content's own multipliers of the player's two volumes.
class AudioVolumeController final : public Component {
public:
    static void Describe(Class<AudioVolumeController>& c);

    float musicVolume = 1;
    float effectVolume = 1;
};

class AudioClipPrefab final : public Component {
public:
    static void Describe(Class<AudioClipPrefab>& c);

    // Indexes the clips for Get. A name that occurs twice is an Error.
    void Init();
    std::shared_ptr<AudioClip> Get(const std::string& k) const;

    std::vector<std::shared_ptr<AudioClip>> audioClips;

private:
    std::map<std::string, std::shared_ptr<AudioClip>> map_;
};

class AudioSourcePrefab final : public Component {
public:
    static void Describe(Class<AudioSourcePrefab>& c);

    void OnCreate() override;

    // Left empty, it becomes the source on the same object.
    Ref<AudioSource> audioSource;
};

}  // namespace tarvo
