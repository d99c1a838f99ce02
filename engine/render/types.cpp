#include "engine/render/types.h"

#include "engine/reflect/class.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"

namespace tarvo::engine {

TypeList RenderTypes() {
    return TypesOf<Shader, Material, PropertyBlock, Mesh, RenderTexture, ClearMode, Camera,
                   Drawable>();
}

}  // namespace tarvo::engine
