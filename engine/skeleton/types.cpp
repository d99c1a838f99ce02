/*
 * Lists four described skeleton classes; bones, slots, attachments, curves and switches, though
 * described too, are not named here.
 */
#include "engine/skeleton/types.h"

#include "engine/reflect/class.h"
#include "engine/skeleton/skeleton_state.h"

namespace tarvo::engine {

TypeList SkeletonTypes() {
    return TypesOf<SkeletonClip, SkeletonState, SkeletonTrack, SkeletonData>();
}

}  // namespace tarvo::engine
