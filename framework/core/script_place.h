// Where in the scripts a call into the framework comes from, for messages that a script programmer
// has to act on.
#pragma once

#include <string>

namespace tarvo {

// The file and line of the innermost script that is running, as Lua's own messages name them
// ("ui.main:12"), looking into the coroutine that a resume runs. Empty when no script is running,
// as in the frame's own work.
std::string CallingScriptPlace();

}  // namespace tarvo
