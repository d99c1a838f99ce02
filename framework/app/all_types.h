// The one place that knows every described type and every asset format of the tree.
#pragma once

#include "engine/reflect/type.h"

namespace tarvo {

// Before any content is read or any VM is bound. Calling it again changes nothing.
void RegisterAllTypes();

// Those that scripts find in the `Engine` table: the engine's, then the base UI library's.
engine::TypeList EngineTableTypes();

}  // namespace tarvo
