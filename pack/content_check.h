// Loads all of an app's assets the way the player will, to refuse what it would refuse and to learn
// what only a loaded asset can tell.
#pragma once

#include <map>
#include <set>

#include "pack/source.h"

namespace tarvo {

struct ContentFacts {
    // For each bundle, all that must be open with it, itself included.
    std::map<std::string, std::set<std::string>> dependencies;
    // The bundles that hold a window, and those that hold a skeleton.
    std::vector<std::string> windows;
    std::vector<std::string> skeletons;
};

// An Error names the file and the place in it. Built-in content that names a sprite of an atlas is
// rewritten to say which, since no bundle is open when it is read.
ContentFacts CheckContent(Source& source);

}  // namespace tarvo
