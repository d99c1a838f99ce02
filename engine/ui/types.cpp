/*
 * Lists the types of the base UI library, enums and helper types beside the components, for
 * EngineTableTypes to put together with the other engine lists.
 */
#include "engine/ui/types.h"

#include "engine/reflect/class.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/controls/toggle.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout/grid_layout_group.h"
#include "engine/ui/layout/linear_layout_group.h"
#include "engine/ui/text/text.h"

namespace tarvo::engine {

TypeList UiTypes() {
    // The order here is kept through EngineTableTypes into AllBinders, so Graphic is bound before
    // Image and LayoutGroup before LinearLayoutGroup. A type left out is neither registered nor
    // bound through this list.
    return TypesOf<Canvas, MeshBuilder, Graphic, ImageType, Image, RawImage, AlphaGroup, Alignment,
                   Font, FontStyle, HorizontalOverflow, VerticalOverflow, Text, EventSystem,
                   PointerEvent, Transition, ControlState, Selectable, Button, SliderDirection,
                   Slider, Toggle, ToggleGroup, Dropdown, InputContent, InputField, LayoutElement,
                   LayoutGroup, LinearLayoutGroup, HorizontalLayoutGroup, VerticalLayoutGroup,
                   GridConstraint, GridLayoutGroup>();
}

}  // namespace tarvo::engine
