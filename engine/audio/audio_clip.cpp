#include "engine/audio/audio_clip.h"

#include "engine/content/asset_format.h"
#include "engine/reflect/class.h"

namespace tarvo::engine {
namespace {

PreparedAsset PrepareClip(AssetFile file) {
    return PreparedSingle([sound = Sound::FromFile(std::move(file.bytes))] {
        return std::make_shared<AudioClip>(sound);
    });
}

}  // namespace

void AudioClip::Describe(Class<AudioClip>& c) {
    c.Base<Asset>().Property("length", &AudioClip::Length).OnRegister([] {
        RegisterAssetFormat(".wav", &PrepareClip);
        RegisterAssetFormat(".ogg", &PrepareClip);
    });
}

}  // namespace tarvo::engine
