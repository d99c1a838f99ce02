#include "framework/tools/types.h"

#include "engine/reflect/class.h"
#include "framework/core/prelude.h"

namespace tarvo {

TypeList ToolTypes() { return TypesOf<>(); }

}  // namespace tarvo
