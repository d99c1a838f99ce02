#include "engine/tween/types.h"

#include "engine/reflect/class.h"

namespace tarvo::engine {

TypeList TweenTypes() { return TypesOf<>(); }

}  // namespace tarvo::engine
