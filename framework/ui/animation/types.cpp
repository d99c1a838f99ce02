#include "framework/ui/animation/types.h"

#include "engine/reflect/class.h"
#include "framework/core/prelude.h"

namespace tarvo {

TypeList AnimationTypes() { return TypesOf<>(); }

}  // namespace tarvo
