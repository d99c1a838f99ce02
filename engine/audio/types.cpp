/*
 * Gathers the three audio classes into the one type list that AudioTypes returns.
 */
#include "engine/audio/types.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/reflect/class.h"

namespace tarvo::engine {

TypeList AudioTypes() { return TypesOf<Audio, AudioClip, AudioSource>(); }

}  // namespace tarvo::engine
