#include "framework/core/markers.h"

#include "engine/reflect/class.h"

namespace tarvo {

void DevelopmentTips::Describe(Class<DevelopmentTips>& c) { c.Base<Component>(); }

void TarvoPrefabRelative::Describe(Class<TarvoPrefabRelative>& c) { c.Base<Component>(); }

}  // namespace tarvo
