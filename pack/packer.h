// The content build: from an app's source folder to the installed app and its update files. The
// same source gives the same bytes, so a digest changes only when its content does.
#pragma once

#include <string>

namespace tarvo {

struct PackOptions {
    std::string source;
    std::string app;
    // If set, gets every bundle and script file under its stored name, for a web server.
    std::string update;
};

// An Error names the file that it refuses; nothing has been written then.
void Pack(const PackOptions& options);

}  // namespace tarvo
