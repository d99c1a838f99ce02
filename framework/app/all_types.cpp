/*
 * Joins the type lists of the modules into the two sets that the app works with: the types of the
 * Engine table, and all those to be registered. RegisterAllTypes starts from the first set, so
 * what the table offers is registered as well.
 */
#include "framework/app/all_types.h"

#include "engine/animation/types.h"
#include "engine/audio/types.h"
#include "engine/content/types.h"
#include "engine/input/types.h"
#include "engine/render/types.h"
#include "engine/scene/types.h"
#include "engine/skeleton/types.h"
#include "engine/tween/types.h"
#include "engine/ui/types.h"
#include "engine/video/types.h"
#include "framework/app/types.h"
#include "framework/assets/types.h"
#include "framework/audio/types.h"
#include "framework/core/prelude.h"
#include "framework/core/types.h"
#include "framework/net/types.h"
#include "framework/platform/types.h"
#include "framework/scene/types.h"
#include "framework/tools/types.h"
#include "framework/ui/animation/types.h"
#include "framework/ui/controls/types.h"
#include "framework/ui/graphics/types.h"
#include "framework/ui/text/types.h"

namespace tarvo {

TypeList EngineTableTypes() {
    TypeList all;
    for (const TypeList& types : {SceneTypes(), ContentTypes(), ClipTypes(), InputTypes(),
                                  RenderTypes(), AudioTypes(), VideoTypes(), UiTypes()}) {
        // Appending keeps the order of the modules and of the types within each, and AllBinders
        // binds them in that order.
        all.insert(all.end(), types.begin(), types.end());
    }
    return all;
}

void RegisterAllTypes() {
    // The tween and skeleton lists are registered here but stay out of the Engine table.
    for (const TypeList& types :
         {EngineTableTypes(), TweenTypes(), SkeletonTypes(), CoreTypes(), AssetTypes(), NetTypes(),
          GraphicTypes(), TextTypes(), AnimationTypes(), ControlTypes(), SceneViewTypes(),
          SoundTypes(), PlatformTypes(), ToolTypes(), AppTypes()}) {
        RegisterTypes(types);
    }
}

}  // namespace tarvo
