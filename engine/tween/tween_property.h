// What of a scene object a tween can move. Every value travels as four numbers.
#pragma once

#include "engine/base/math.h"
#include "engine/reflect/value.h"

namespace tarvo::engine {

class SceneObject;

enum class TweenProperty {
    // The tween's own value alone, for its callbacks.
    None,
    LocalPosition,
    LocalX,
    LocalY,
    Position,
    AnchoredPosition,
    SizeDelta,
    Scale,
    // Local Euler angles, which are read from -180 to 180.
    Rotation,
    // Of the object's alpha group, else of its graphic.
    Alpha,
    // Of its graphic.
    Color,
    // Of its audio source.
    Volume,
    Pitch,
};
void Describe(Enum<TweenProperty>& e);

// Without the component in question, a property reads as zero and takes nothing.
Vector4 ReadProperty(const SceneObject& object, TweenProperty property);
void WriteProperty(SceneObject& object, TweenProperty property, Vector4 value);

// Of a vector or a colour; a number fills all four. Anything else is an Error.
Vector4 ChannelsOf(const Value& value);

}  // namespace tarvo::engine
