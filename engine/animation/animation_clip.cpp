/*
 * Moves described members along curves through the reflection system. OnLoaded must run first: it
 * sorts the events, binds each track to a type, member and channel, and works out the clip's
 * length. AnimationClip::Apply then hands the object and time to each track, which looks up its
 * target afresh, evaluates its curve and writes through the member's setter. Names are thus
 * resolved once per load, but objects and components on each call, so a hierarchy may change
 * between calls.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

#include "engine/reflect/class.h"
#include "engine/scene/scene_object.h"

namespace tarvo::engine {
namespace {

// Searches the lineage from its last entry back, so a member there hides one of the same name in
// an earlier entry. Static and unassignable members are passed over without ending the search. The
// result points into the type's own member list.
const Member* FindAssignable(const Type& type, std::string_view name) {
    for (auto owner = type.lineage.rbegin(); owner != type.lineage.rend(); ++owner) {
        for (const Member& member : (*owner)->members) {
            if (member.name == name && member.IsAssignable() && !member.isStatic) return &member;
        }
    }
    return nullptr;
}

// Negative if a value of that kind has no such channel.
int ChannelOf(Kind kind, std::string_view suffix) {
    if (!IsFloats(kind)) {
        return suffix.empty() && (kind == Kind::Number || kind == Kind::Bool) ? 0 : -1;
    }
    // The names are cut to the number of floats, so with three of them ".y" gives 1, while ".w" is
    // not found and npos becomes -1 in the cast.
    const std::string_view names(kind == Kind::Color ? "rgba" : "xyzw", FloatCount(kind));
    return suffix.size() == 2 ? static_cast<int>(names.find(suffix.back())) : -1;
}

}  // namespace

void ClipTrack::Describe(Class<ClipTrack>& c) {
    c.Summary("How an animation clip moves one member of one object.")
        .Field("path", &ClipTrack::path,
               "the object, by a path of names from the player's object; empty for that object")
        .Field("component", &ClipTrack::component, "the name of the component's class")
        .Field("property", &ClipTrack::property,
               "the member: a number or a flag, or one part of a vector or colour, as "
               "\"localPosition.x\" or \"color.a\"")
        .Field("curve", &ClipTrack::curve, "the value over the clip's time, in seconds");
}

void ClipTrack::Bind() {
    // Without a dot, find gives npos; the size takes its place so that the second substr yields an
    // empty suffix instead of throwing. "localPosition.x" splits at 13 into "localPosition" and
    // ".x".
    const std::size_t dot = std::min(property.find('.'), property.size());
    type_ = FindType(component);
    member_ = type_ ? FindAssignable(*type_, property.substr(0, dot)) : nullptr;
    channel_ = member_ ? ChannelOf(member_->get.result->kind, property.substr(dot)) : -1;
    // An unknown component, a missing member and an unfit suffix all end up here as -1. A track
    // that passes has type_ and member_ set, which Apply relies on without checking.
    if (channel_ < 0) throw Error("a curve cannot move \"" + component + "." + property + "\"");
}

void ClipTrack::Apply(SceneObject& root, float time) const {
    const Transform* const at = root.GetTransform().Find(path);
    if (!at) return;
    Object* target = &at->GetSceneObject();
    // A scene object is not one of its own components, so a track bound to that type writes to the
    // object itself.
    if (type_ != &TypeOf<SceneObject>()) target = at->GetSceneObject().GetComponent(*type_);
    if (!target) return;

    const float number = curve.Evaluate(time);
    const Kind kind = member_->get.result->kind;
    Value value = kind == Kind::Bool ? Value(number >= 0.5f) : ToValue(number);
    if (IsFloats(kind)) {
        // The setter takes the whole value, so the other channels are read first and kept: (1, 2,
        // 3) with channel 1 and number 5 becomes (1, 5, 3).
        const Value present = member_->get(target);
        Value::Floats floats = present.IsNil() ? Value::Floats{} : present.AsFloats();
        floats[channel_] = number;
        value = Value(kind, floats);
    }
    member_->set(target, &value);
}

void ClipEvent::Describe(Class<ClipEvent>& c) {
    c.Summary("A point of an animation clip at which a method is called by name.")
        .Field("time", &ClipEvent::time, "when, in seconds into the clip")
        .Field("method", &ClipEvent::method,
               "the method called on every component of the player's object that has it")
        .Field("text", &ClipEvent::text, "what the method is given, if it takes a text");
}

void AnimationClip::Describe(Class<AnimationClip>& c) {
    c.Base<Asset>()
        .Summary(
            "A data asset that moves members of an object and its children along curves, and "
            "calls methods at points of its time.")
        .Field("tracks", &AnimationClip::tracks_, kHidden, "what it moves, and how")
        .Field("events", &AnimationClip::events_, kHidden, "the methods it calls, in order of time")
        .Field("loop", &AnimationClip::loop_,
               "whether a player plays it again and again by default")
        .Property("length", &AnimationClip::Length,
                  "how long it lasts, in seconds: up to its last key or event");
}

void AnimationClip::OnLoaded() {
    // The player walks the events in this order, and back() below must be the latest. Stable, so
    // events at the same time stay in the order in which they were listed.
    std::ranges::stable_sort(events_, {}, &ClipEvent::time);
    length_ = events_.empty() ? 0 : std::max(events_.back().time, 0.0f);
    for (ClipTrack& track : tracks_) {
        track.Bind();
        length_ = std::max(length_, track.curve.EndTime());
    }
}

void AnimationClip::Apply(SceneObject& root, float time) const {
    for (const ClipTrack& track : tracks_) {
        // Asked again before each track, so that the remaining tracks are skipped once the object
        // is destroyed.
        if (!root.IsDestroyed()) track.Apply(root, time);
    }
}

}  // namespace tarvo::engine
