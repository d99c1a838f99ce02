// The testers' switch that makes HTTP requests wait as they would on a poor connection. Scripts
// know it as `LuaHelper.isSimualteWeakNet`.
#pragma once

namespace tarvo {

inline bool isSimualteWeakNet = false;

}  // namespace tarvo
