#pragma once

#include "engine/reflect/type.h"

namespace tarvo::engine {

// The described types of this folder. Scripts find them in the `Engine` table.
TypeList ClipTypes();

}  // namespace tarvo::engine
