#include "engine/ui/alignment.h"

#include "engine/reflect/class.h"

namespace tarvo::engine {

void Describe(Enum<Alignment>& e) {
    e.Values({"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
              "LowerLeft", "LowerCenter", "LowerRight"});
}

}  // namespace tarvo::engine
