/*
 * Gathers the tool types into one TypeList for registration code to take.
 */
#include "framework/tools/types.h"

#include "engine/reflect/class.h"
#include "framework/tools/gm_password_check.h"
#include "framework/tools/gm_plugin.h"
#include "framework/tools/gm_widgets.h"
#include "framework/tools/orvex_break_point.h"
#include "framework/tools/scene_helper.h"
#include "framework/tools/tiles.h"

namespace tarvo {

// A new tool type needs its header above and its name in this list, which is fixed at compile
// time.
TypeList ToolTypes() {
    return TypesOf<GMPlugin, GMPasswordCheck, GMPluginBtnAction, GMPluginDropdown,
                   GMPluginInputAction, GMPluginToggleAction, OrvexBreakPoint, SceneHelper,
                   DebugUILine, TilesFileManager, TilesEditorManager>();
}

}  // namespace tarvo
