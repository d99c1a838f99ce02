#include "framework/scene/types.h"

#include "engine/reflect/class.h"
#include "framework/core/prelude.h"
#include "framework/scene/spine_ctrl.h"

namespace tarvo {

TypeList SceneViewTypes() { return TypesOf<SkeletonGraphic, BoneFollower, SpineCtrl>(); }

}  // namespace tarvo
