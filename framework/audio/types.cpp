#include "framework/audio/types.h"

#include "engine/reflect/class.h"
#include "framework/audio/audio_manager.h"
#include "framework/core/prelude.h"

namespace tarvo {

TypeList SoundTypes() {
    return TypesOf<AudioManager, AudioVolumeController, AudioClipPrefab, AudioSourcePrefab>();
}

}  // namespace tarvo
