// Bakes fonts. An "SDFFont" or a "Font" data asset with a "bake" key says what to make in place of
// its glyph table:
//
//   { "type": "SDFFont", "bake": { "font": "fonts/title.ttf", "characters": "AB", "size": 64 } }
#pragma once

#include "pack/source.h"

namespace tarvo {

// Replaces each such file with the finished asset, and puts its texture beside it. A recipe's font
// is a path from `sourceFolder`.
void BakeFonts(SourceArchive& archive, const std::string& sourceFolder);

}  // namespace tarvo
