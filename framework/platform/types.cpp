#include "framework/platform/types.h"

#include "engine/reflect/class.h"
#include "framework/core/prelude.h"

namespace tarvo {

TypeList PlatformTypes() { return TypesOf<>(); }

}  // namespace tarvo
