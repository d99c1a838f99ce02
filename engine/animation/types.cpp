/*
 * Hands out the reflected types of the animation classes as one list.
 */
#include "engine/animation/types.h"

#include "engine/animation/clip_player.h"
#include "engine/reflect/class.h"

namespace tarvo::engine {

TypeList ClipTypes() { return TypesOf<AnimationClip, ClipState, ClipPlayer>(); }

}  // namespace tarvo::engine
