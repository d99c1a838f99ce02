#include "framework/ui/controls/types.h"

#include "engine/reflect/class.h"
#include "framework/ui/controls/mediator.h"
#include "framework/ui/controls/notch_adjust.h"
#include "framework/ui/controls/ratio_fitting.h"
#include "framework/ui/controls/t_list.h"
#include "framework/ui/controls/ui_layers.h"

namespace tarvo {

TypeList ControlTypes() {
    return TypesOf<ReferGameObjects, ReferHashMap, ReferHashMapKeyValue, Mediator, MediatorOpenAnim,
                   MediatorCloseAnim, UIAutoRoot, UIAutoPath, NotchAdjust, NotchAdjustPos,
                   NotchAdjustBottomPos, NotchAdjustSizeOffset, NotchAdjustBottomSizeOffset,
                   NotchAdjustSize, NoNotchAdjust, RatioAdjust, RatioAdjustScale, RatioAdjustHeight,
                   RatioAdjustScaleSelf, RatioFix, EDDragHandler, EDDragReceiver, TScrollEvent,
                   TScroller, TList, TCircleList, TListItem, TListItemClickable,
                   TListItemSelectable>();
}

}  // namespace tarvo
