#include "framework/scene/types.h"

#include "engine/reflect/class.h"
#include "framework/core/prelude.h"

namespace tarvo {

TypeList SceneViewTypes() { return TypesOf<>(); }

}  // namespace tarvo
