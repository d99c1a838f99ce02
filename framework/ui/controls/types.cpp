#include "framework/ui/controls/types.h"

#include "engine/reflect/class.h"
#include "framework/core/prelude.h"

namespace tarvo {

TypeList ControlTypes() { return TypesOf<>(); }

}  // namespace tarvo
