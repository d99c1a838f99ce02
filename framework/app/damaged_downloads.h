// What the app does when downloaded content turns out to be damaged, a file of it that cannot be
// decoded or opened: it sets all of it aside and starts again from its shipped content, whose
// update then fetches it anew. Shipped content has nothing to fall back on, and a failure there
// stays one.
#pragma once

#include "framework/core/prelude.h"

namespace tarvo {

// Logs why, empties the downloaded-content folder and restarts at the end of the frame. That is
// done once in a process: a second time, the shipped content's own update has brought damaged
// content again, and going round once more would never end; then it gives false and does nothing.
bool SetAsideDamagedDownloads(const std::string& file, std::string_view why);

// Whether SetAsideDamagedDownloads has done so in this process.
bool HaveDownloadsBeenSetAside();

}  // namespace tarvo
