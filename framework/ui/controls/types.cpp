/*
 * Gathers the UI's component and graphic types into one list, which `ControlTypes` builds from
 * template arguments alone, with no state and no registration at start-up. The includes supply the
 * declarations that those arguments name, so a new control needs both its header here and its name
 * in the list.
 */
#include "framework/ui/controls/types.h"

#include "engine/reflect/class.h"
#include "framework/ui/controls/button_scale.h"
#include "framework/ui/controls/button_switches.h"
#include "framework/ui/controls/followers.h"
#include "framework/ui/controls/guide_image_player.h"
#include "framework/ui/controls/kit_controls.h"
#include "framework/ui/controls/mediator.h"
#include "framework/ui/controls/notch_adjust.h"
#include "framework/ui/controls/ratio_fitting.h"
#include "framework/ui/controls/screen_mask.h"
#include "framework/ui/controls/show_version_text.h"
#include "framework/ui/controls/slider_component.h"
#include "framework/ui/controls/t_list.h"
#include "framework/ui/controls/tab_group.h"
#include "framework/ui/controls/tiled_circle_lay_out.h"
#include "framework/ui/controls/touch_areas.h"
#include "framework/ui/controls/u_panel_gray.h"
#include "framework/ui/controls/ui_layers.h"
#include "framework/ui/controls/ui_slider_input.h"
#include "framework/ui/controls/varied_children.h"

namespace tarvo {

// The list is spelled out by hand, and a type that is left out raises no error here. It takes
// classes: `SwipeAxis`, an enum with a `Describe` of its own, is not among them, while
// `TSwipGraphic`, which has a field of that enum, is. Helper types private to a control, such as
// the `UIAdjust` of `UIAutoRoot`, have no `Describe` and no place here either.
TypeList ControlTypes() {
    return TypesOf<
        ReferGameObjects, ReferHashMap, ReferHashMapKeyValue, Mediator, MediatorOpenAnim,
        MediatorCloseAnim, UIAutoRoot, UIAutoPath, NotchAdjust, NotchAdjustPos,
        NotchAdjustBottomPos, NotchAdjustSizeOffset, NotchAdjustBottomSizeOffset, NotchAdjustSize,
        NoNotchAdjust, RatioAdjust, RatioAdjustScale, RatioAdjustHeight, RatioAdjustScaleSelf,
        RatioFix, EDDragHandler, EDDragReceiver, TScrollEvent, TScroller, TList, TCircleList,
        TListItem, TListItemClickable, TListItemSelectable, TButton, THoverButton, VantuCHittest,
        TSwipGraphic, ButtonColorSwitch, ButtonImageSwitch, ButtonTextColorSwitch,
        ButtonTextStyleSwitch, ButtonScale, CurveManager, TabBtn, TabGroup, SliderComponent,
        UISliderInput, TSlider, TSliderMask, TToggle, TDropdown, ScreenMask, UPanelGray,
        GuideImagePlayer, ShowVersionText, VariedChildren, UIChildSizeMgr, UIChildTransformMgr,
        TiledCircleLayOut, OnRectTransformDimensionsChangeDispatcher>();
}

}  // namespace tarvo
