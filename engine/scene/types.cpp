/*
 * Gathers the scene's reflected classes into one TypeList; a new class is in that list only once
 * it is named here.
 */
#include "engine/scene/types.h"

#include "engine/reflect/class.h"
#include "engine/scene/animation_curve.h"
#include "engine/scene/app.h"
#include "engine/scene/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace tarvo::engine {

TypeList SceneTypes() {
    return TypesOf<Object, SceneObject, Component, Transform, Time, App, Platform, Screen, Collider,
                   BoxCollider, SphereCollider, AnimationCurve>();
}

}  // namespace tarvo::engine
