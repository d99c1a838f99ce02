#include "engine/video/types.h"

#include "engine/reflect/class.h"

namespace tarvo::engine {

TypeList VideoTypes() { return TypesOf<>(); }

}  // namespace tarvo::engine
