#include "engine/ui/types.h"

#include "engine/reflect/class.h"

namespace tarvo::engine {

TypeList UiTypes() { return TypesOf<>(); }

}  // namespace tarvo::engine
