#include "framework/core/types.h"

#include "engine/reflect/class.h"
#include "framework/core/bezier.h"
#include "framework/core/lua_svr.h"
#include "framework/core/markers.h"
#include "framework/core/sington_mng.h"

namespace tarvo {

TypeList CoreTypes() {
    return TypesOf<SingtonMng, YieldHelper, DevelopmentTips, TarvoPrefabRelative, LuaSvrGameObject,
                   Bezier, BezierGroup>();
}

}  // namespace tarvo
