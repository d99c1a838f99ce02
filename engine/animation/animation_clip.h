// A data asset that moves described members of an object and its children along curves, and calls
// methods by name at points of its time. docs/formats/animation.md describes the file.
#pragma once

#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/scene/animation_curve.h"

namespace tarvo::engine {

class SceneObject;
struct Member;

class ClipTrack final : public Object {
public:
    static void Describe(Class<ClipTrack>& c);

    // Finds the member; an Error if there is none that a curve can move.
    void Bind();
    // A target that is missing is left out.
    void Apply(SceneObject& root, float time) const;

    std::string path;
    std::string component = "Transform";
    // A number or a flag, or one channel of a vector or colour: "localPosition.x", "color.a".
    std::string property;
    AnimationCurve curve;

private:
    const Type* type_ = nullptr;
    const Member* member_ = nullptr;
    int channel_ = 0;
};

class ClipEvent final : public Object {
public:
    static void Describe(Class<ClipEvent>& c);

    float time = 0;
    std::string method;
    std::string text;
};

class AnimationClip final : public Asset {
public:
    static void Describe(Class<AnimationClip>& c);

    // Up to its last key or event.
    float Length() const { return length_; }
    bool Loops() const { return loop_; }
    // In order of time.
    const std::vector<ClipEvent>& Events() const { return events_; }

    void Apply(SceneObject& root, float time) const;

    void OnLoaded() override;

private:
    std::vector<ClipTrack> tracks_;
    std::vector<ClipEvent> events_;
    float length_ = 0;
    bool loop_ = false;
};

}  // namespace tarvo::engine
