#include "engine/render/types.h"

#include "engine/reflect/class.h"

namespace tarvo::engine {

TypeList RenderTypes() { return TypesOf<>(); }

}  // namespace tarvo::engine
