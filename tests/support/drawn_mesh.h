// A graphic's mesh as of its last rebuild, in whole vertices, for tests that read it as a builder.
#pragma once

#include "engine/ui/graphic.h"

namespace tarvo {

engine::MeshBuilder DrawnMeshOf(const engine::Graphic& graphic);

}  // namespace tarvo
