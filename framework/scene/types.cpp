/*
 * Gathers the scene components in a single list built from the C++ types themselves, which is why
 * the headers that declare them are included here.
 */
#include "framework/scene/types.h"

#include "engine/reflect/class.h"
#include "framework/scene/camera_effects.h"
#include "framework/scene/drag_handlers.h"
#include "framework/scene/effect_reference.h"
#include "framework/scene/light_map_collect.h"
#include "framework/scene/lod_ctrl.h"
#include "framework/scene/map_input_manager.h"
#include "framework/scene/map_road_bezier.h"
#include "framework/scene/model_helpers.h"
#include "framework/scene/pointer_handler.h"
#include "framework/scene/pointer_watchers.h"
#include "framework/scene/spine_ctrl.h"

namespace tarvo {

// A new component needs its name in this list and its declaration among the includes.
// SkeletonGraphic and BoneFollower come in through spine_ctrl.h, which includes the header that
// declares both.
TypeList SceneViewTypes() {
    return TypesOf<SkeletonGraphic, BoneFollower, SpineCtrl, MapInputManager, DragHandler,
                   GameObjectDragHandler, GestureRecognizer, PointerHandler, OnLongClickEvent,
                   MouseEffect, ModelClickHandler, MouseEvent, InputBlockCD, MapRoadBezier,
                   MapRoadBezierAnimation, EffectReference, SetRendererQueue, MaterialSwitcher,
                   UVAnimation, FaceToCamera, FollowGameObject, ForceScale, LODCtrl, LODCtrlMono,
                   LightMapCollect, LightMapCollectData, GaussianBlur, CameraShot>();
}

}  // namespace tarvo
