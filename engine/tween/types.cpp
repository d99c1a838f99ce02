/*
 * Gathers the tween classes and enums that describe themselves into one list; a new one has to be
 * named here to be part of it.
 */
#include "engine/tween/types.h"

#include "engine/reflect/class.h"
#include "engine/tween/tween_courses.h"
#include "engine/tween/tween_sequence.h"
#include "engine/tween/tween_sound.h"
#include "engine/tween/tweens.h"

namespace tarvo::engine {

TypeList TweenTypes() {
    return TypesOf<TweenSound, TweenTone, TweenSpring, TweenFollow, TweenProperty, TweenEase,
                   TweenLoop, Tweens, TweenEffects, Tween, TweenSequence, TweenPath>();
}

}  // namespace tarvo::engine
