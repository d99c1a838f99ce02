/*
 * Registers both sound file formats and prepares clips from them.
 */
#include "engine/audio/audio_clip.h"

#include "engine/content/asset_format.h"
#include "engine/reflect/class.h"

namespace tarvo::engine {
namespace {

PreparedAsset PrepareClip(AssetFile file) {
    // The capture decodes the file at once, so a bad file throws here; the inner function merely
    // wraps the finished Sound in a clip.
    return PreparedSingle([sound = Sound::FromFile(std::move(file.bytes))] {
        return std::make_shared<AudioClip>(sound);
    });
}

}  // namespace

void AudioClip::Describe(Class<AudioClip>& c) {
    c.Base<Asset>()
        .Summary("A sound, loaded from a WAV or Ogg file.")
        .Property("length", &AudioClip::Length, "how long it plays, in seconds")
        .OnRegister([] {
            RegisterAssetFormat(".wav", &PrepareClip);
            RegisterAssetFormat(".ogg", &PrepareClip);
        });
}

}  // namespace tarvo::engine
