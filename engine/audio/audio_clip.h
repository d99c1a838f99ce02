// A sound as an asset: a ".wav" or ".ogg" file, mono or stereo.
#pragma once

#include <memory>

#include "engine/audio/sound.h"
#include "engine/content/asset.h"

namespace tarvo::engine {

class AudioClip final : public Asset {
public:
    static void Describe(Class<AudioClip>& c);

    explicit AudioClip(std::shared_ptr<const Sound> sound) : sound_(std::move(sound)) {}

    // In seconds.
    float Length() const { return sound_ ? static_cast<float>(sound_->Seconds()) : 0; }
    // Null once the clip is destroyed. What is sounding by then plays on.
    const std::shared_ptr<const Sound>& GetSound() const { return sound_; }

private:
    void OnDestroy() override { sound_.reset(); }

    std::shared_ptr<const Sound> sound_;
};

}  // namespace tarvo::engine
