/*
 * Maps each property to a getter and a setter of the transform or of a component, with four
 * numbers as the common form. Vectors are padded with zeros; single numbers fill all four channels
 * when read and are taken from x when written. ReadProperty and WriteProperty have to agree on
 * this layout, because a tween writes back values built from those it read. Components are looked
 * up at every call, so one that is added or removed during a tween is noticed.
 */
#include "engine/tween/tween_property.h"

#include "engine/audio/audio_source.h"
#include "engine/reflect/class.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/alpha_group.h"
#include "engine/ui/graphic.h"

namespace tarvo::engine {
namespace {

// Maps angles into -180 up to, but not including, 180: 350 becomes 530, then 170, then -10. A
// tween from there to 0 turns by 10 degrees instead of 350.
Vector3 SignedAngles(Vector3 degrees) { return glm::mod(degrees + 180.0f, 360.0f) - 180.0f; }

Vector4 ReadColor(const SceneObject& object) {
    const auto* const graphic = object.GetComponent<Graphic>();
    const Color color = graphic ? graphic->GetColor() : Color::Clear();
    return {color.r, color.g, color.b, color.a};
}

void WriteColor(SceneObject& object, Vector4 v) {
    if (auto* graphic = object.GetComponent<Graphic>()) graphic->SetColor({v.x, v.y, v.z, v.w});
}

float ReadAlpha(const SceneObject& object) {
    const auto* const group = object.GetComponent<AlphaGroup>();
    // The group wins over the graphic, in the same order as in WriteAlpha, so that what is read is
    // what gets written.
    return group ? group->Alpha() : ReadColor(object).w;
}

void WriteAlpha(SceneObject& object, float alpha) {
    // With a group present the graphic's own alpha stays untouched.
    if (auto* group = object.GetComponent<AlphaGroup>()) return group->SetAlpha(alpha);
    // Reads the colour back first, so that only its alpha changes.
    WriteColor(object, {Vector3(ReadColor(object)), alpha});
}

Vector4 ReadSource(const SceneObject& object, float (AudioSource::*get)() const) {
    // The getter comes in as a member pointer, which lets volume and pitch share one lookup and
    // one answer for a missing source.
    const auto* const source = object.GetComponent<AudioSource>();
    return Vector4(source ? (source->*get)() : 0);
}

void WriteSource(SceneObject& object, void (AudioSource::*set)(float), float value) {
    if (auto* source = object.GetComponent<AudioSource>()) (source->*set)(value);
}

void WriteAxis(Transform& transform, int axis, float value) {
    // The position is read afresh at each write, so tweens of LocalX and LocalY can run on one
    // object without undoing each other.
    Vector3 position = transform.LocalPosition();
    position[axis] = value;
    transform.SetLocalPosition(position);
}

}  // namespace

void Describe(Enum<TweenProperty>& e) {
    // The names follow the order of the enumerators. A new property needs its name at the same
    // place here, and a case in both switches below.
    e.Summary(
         "What of a scene object a tween moves; alpha is its alpha group's or graphic's, "
         "colour its graphic's, volume and pitch its audio source's.")
        .Values({"None", "LocalPosition", "LocalX", "LocalY", "Position", "AnchoredPosition",
                 "SizeDelta", "Scale", "Rotation", "Alpha", "Color", "Volume", "Pitch"});
}

Vector4 ReadProperty(const SceneObject& object, TweenProperty property) {
    using enum TweenProperty;
    const Transform& transform = object.GetTransform();
    switch (property) {
        case None: break;
        case LocalPosition: return {transform.LocalPosition(), 0};
        case LocalX: return Vector4(transform.LocalPosition().x);
        case LocalY: return Vector4(transform.LocalPosition().y);
        case Position: return {transform.Position(), 0};
        case AnchoredPosition: return {transform.AnchoredPosition(), 0, 0};
        case SizeDelta: return {transform.SizeDelta(), 0, 0};
        case Scale: return {transform.LocalScale(), 0};
        case Rotation: return {SignedAngles(transform.LocalEulerAngles()), 0};
        case Alpha: return Vector4(ReadAlpha(object));
        case Color: return ReadColor(object);
        case Volume: return ReadSource(object, &AudioSource::Volume);
        case Pitch: return ReadSource(object, &AudioSource::Pitch);
    }
    // Reached for None, which has nothing on the object to read.
    return Vector4(0);
}

void WriteProperty(SceneObject& object, TweenProperty property, Vector4 value) {
    using enum TweenProperty;
    Transform& transform = object.GetTransform();
    switch (property) {
        case None: return;
        case LocalPosition: return transform.SetLocalPosition(value);
        case LocalX: return WriteAxis(transform, 0, value.x);
        // The number for the y axis also travels in x, as with every single number.
        case LocalY: return WriteAxis(transform, 1, value.x);
        case Position: return transform.SetPosition(value);
        case AnchoredPosition: return transform.SetAnchoredPosition(value);
        case SizeDelta: return transform.SetSizeDelta(value);
        case Scale: return transform.SetLocalScale(value);
        case Rotation: return transform.SetLocalEulerAngles(value);
        case Alpha: return WriteAlpha(object, value.x);
        case Color: return WriteColor(object, value);
        case Volume: return WriteSource(object, &AudioSource::SetVolume, value.x);
        case Pitch: return WriteSource(object, &AudioSource::SetPitch, value.x);
    }
}

Vector4 ChannelsOf(const Value& value) {
    // A number such as 2 becomes (2, 2, 2, 2), which is how one number can scale all axes.
    if (!IsFloats(value.GetKind())) return Vector4(static_cast<float>(value.AsNumber()));
    Vector4 channels(0);
    // Channels that the value lacks stay zero: a vector of two, (1, 2), gives (1, 2, 0, 0).
    for (int i = 0; i < FloatCount(value.GetKind()); ++i) channels[i] = value.AsFloats()[i];
    return channels;
}

}  // namespace tarvo::engine
