#include "framework/core/types.h"

#include "engine/reflect/class.h"
#include "framework/core/bezier.h"
#include "framework/core/cryptograph_helper.h"
#include "framework/core/custom_cryptograph.h"
#include "framework/core/lua_json.h"
#include "framework/core/lua_svr.h"
#include "framework/core/markers.h"
#include "framework/core/my_random.h"
#include "framework/core/sington_mng.h"
#include "framework/core/tarvo_alg.h"

namespace tarvo {

TypeList CoreTypes() {
    return TypesOf<SingtonMng, YieldHelper, DevelopmentTips, TarvoPrefabRelative, LuaSvrGameObject,
                   CryptographHelper, CustomCryptograph, GUtility, TarvoALG, LuaJson, MyRandom,
                   Bezier, BezierGroup>();
}

}  // namespace tarvo
