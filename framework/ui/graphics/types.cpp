#include "framework/ui/graphics/types.h"

#include "engine/reflect/class.h"
#include "framework/core/prelude.h"

namespace tarvo {

TypeList GraphicTypes() { return TypesOf<>(); }

}  // namespace tarvo
