#include "engine/input/types.h"

#include "engine/reflect/class.h"

namespace tarvo::engine {

TypeList InputTypes() { return TypesOf<>(); }

}  // namespace tarvo::engine
