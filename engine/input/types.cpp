/*
 * Asking for the list builds each input type's description on first use.
 */
#include "engine/input/types.h"

#include "engine/input/input.h"
#include "engine/reflect/class.h"

namespace tarvo::engine {

TypeList InputTypes() { return TypesOf<Input, Key, Touch, TouchPhase>(); }

}  // namespace tarvo::engine
