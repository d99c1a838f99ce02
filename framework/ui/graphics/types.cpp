/*
 * Gathers the graphic classes into one type list; a new described class has to be added here to be
 * part of it.
 */
#include "framework/ui/graphics/types.h"

#include "engine/reflect/class.h"
#include "framework/ui/graphics/atlas.h"
#include "framework/ui/graphics/renderer_masks.h"
#include "framework/ui/graphics/t_image.h"
#include "framework/ui/graphics/t_pixel_mask.h"

namespace tarvo {

TypeList GraphicTypes() {
    return TypesOf<TEmptyGraphic, TGraphic, TXImage, TRawImage, TImage, TCircleCornerImage, Atlas,
                   TPixelMask, TRendererMaskItem, TRendererMaskGroup, TParticleMask>();
}

}  // namespace tarvo
