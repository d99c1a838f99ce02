#include "framework/net/types.h"

#include "engine/reflect/class.h"
#include "framework/core/prelude.h"

namespace tarvo {

TypeList NetTypes() { return TypesOf<>(); }

}  // namespace tarvo
