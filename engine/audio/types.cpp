#include "engine/audio/types.h"

#include "engine/reflect/class.h"

namespace tarvo::engine {

TypeList AudioTypes() { return TypesOf<>(); }

}  // namespace tarvo::engine
