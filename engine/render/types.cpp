/*
 * Lists the types that the rendering code registers, with Drawable and Renderer ahead of the
 * renderers built on them.
 */
#include "engine/render/types.h"

#include "engine/reflect/class.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace tarvo::engine {

TypeList RenderTypes() {
    return TypesOf<Shader, Material, PropertyBlock, Mesh, RenderTexture, ClearMode, Camera,
                   Drawable, Renderer, MeshFilter, MeshRenderer, SpriteRenderer>();
}

}  // namespace tarvo::engine
