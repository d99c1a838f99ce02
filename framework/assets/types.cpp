#include "framework/assets/types.h"

#include "engine/reflect/class.h"
#include "framework/core/prelude.h"

namespace tarvo {

TypeList AssetTypes() { return TypesOf<>(); }

}  // namespace tarvo
