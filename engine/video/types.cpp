/*
 * Lists the video types, which EngineTableTypes adds to the engine's others.
 */
#include "engine/video/types.h"

#include "engine/reflect/class.h"
#include "engine/video/video_player.h"

namespace tarvo::engine {

TypeList VideoTypes() { return TypesOf<VideoClip, VideoState, VideoPlayer>(); }

}  // namespace tarvo::engine
