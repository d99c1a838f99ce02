// Packs a folder of pictures into as few textures as they fit.
#pragma once

#include <string>

#include "engine/content/archive.h"

namespace tarvo {

// Gives "<name>.atlas" and its pages. `pictures` may hold a ".meta" beside each picture; errors
// name the files as being in `origin`.
engine::Archive::Files PackAtlas(const std::string& name, const engine::Archive::Files& pictures,
                                 const std::string& origin);

}  // namespace tarvo
