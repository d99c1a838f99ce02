#include "engine/skeleton/types.h"

#include "engine/reflect/class.h"

namespace tarvo::engine {

TypeList SkeletonTypes() { return TypesOf<>(); }

}  // namespace tarvo::engine
