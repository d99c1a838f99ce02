#include "framework/ui/text/types.h"

#include "engine/reflect/class.h"
#include "framework/core/prelude.h"

namespace tarvo {

TypeList TextTypes() { return TypesOf<>(); }

}  // namespace tarvo
