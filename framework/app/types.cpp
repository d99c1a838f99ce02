#include "framework/app/types.h"

#include "engine/reflect/class.h"
#include "framework/core/prelude.h"

namespace tarvo {

TypeList AppTypes() { return TypesOf<>(); }

}  // namespace tarvo
