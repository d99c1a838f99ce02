/*
 * Gathers the audio components into one TypeList; PlaySound is listed beside the manager it plays
 * through.
 */
#include "framework/audio/types.h"

#include "engine/reflect/class.h"
#include "framework/audio/audio_manager.h"
#include "framework/audio/play_sound.h"
#include "framework/core/prelude.h"

namespace tarvo {

TypeList SoundTypes() {
    return TypesOf<AudioManager, AudioVolumeController, AudioClipPrefab, AudioSourcePrefab,
                   PlaySound>();
}

}  // namespace tarvo
