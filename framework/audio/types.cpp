#include "framework/audio/types.h"

#include "engine/reflect/class.h"
#include "framework/core/prelude.h"

namespace tarvo {

TypeList SoundTypes() { return TypesOf<>(); }

}  // namespace tarvo
