#include "engine/ui/types.h"

#include "engine/reflect/class.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace tarvo::engine {

TypeList UiTypes() {
    return TypesOf<Canvas, MeshBuilder, Graphic, ImageType, Image, RawImage, AlphaGroup>();
}

}  // namespace tarvo::engine
