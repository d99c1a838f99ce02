/*
 * Gathers the classes and enums of the animation headers into the one type list that
 * AnimationTypes returns.
 */
#include "framework/ui/animation/types.h"

#include "engine/reflect/class.h"
#include "framework/core/prelude.h"
#include "framework/ui/animation/animation_helpers.h"
#include "framework/ui/animation/animation_tool.h"
#include "framework/ui/animation/appearance_animations.h"
#include "framework/ui/animation/list_animations.h"
#include "framework/ui/animation/transform_animations.h"

namespace tarvo {

TypeList AnimationTypes() {
    // Enums such as TweenPlayType stand in the list beside the classes. A type added here has to
    // be named exactly, so its header must be among the includes above.
    return TypesOf<TrunkAnimation, FrameAnimation, TTweenAnimation, TweenPlayType, AlphaAnimation,
                   ColorAnimation, ScaleAnimation, RotateAnimation, LineAnimation, RTLineAnimation,
                   BezierLineAnimation, FantasyLineAnimation, MatColorAnimation, MatUVAnimation,
                   ShaderAnimation, ShaderAnimationType, ValueAnimation, ImageAnimation,
                   SpriteAnimation, TextAnimation, ShakeAnimation, AnimationTool, AnimGroup,
                   PopupAnim, ClipAnimation>();
}

}  // namespace tarvo
