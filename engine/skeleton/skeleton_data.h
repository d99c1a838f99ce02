// A 2D skeleton as a data asset: bones, slots that hang pictures on them, skins that supply the
// pictures, and clips that move it all. docs/formats/skeleton.md describes the file.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/content/texture.h"
#include "engine/scene/animation_curve.h"

namespace tarvo::engine {

// The first five are a bone's and the others a slot's, each in the order of their numbers in a
// pose.
enum class SkeletonProperty { X, Y, Rotation, ScaleX, ScaleY, Red, Green, Blue, Alpha };
void Describe(Enum<SkeletonProperty>& e);

// All that clips change.
struct SkeletonPose {
    static constexpr int kPerBone = 5;
    static constexpr int kPerSlot = 4;
    static constexpr int kNoPart = -1;

    // The bones', then the slots'.
    std::vector<float> numbers;
    // What each slot shows. A part is a slot together with an attachment's name, numbered; the
    // skin says which picture that is.
    std::vector<int> parts;
};

struct SkeletonPlacement : Object {
    static void Describe(Class<SkeletonPlacement>& c);

    Vector2 position{0};
    // Degrees, counter-clockwise.
    float rotation = 0;
    Vector2 scale{1};
};

struct SkeletonBone : SkeletonPlacement {
    static void Describe(Class<SkeletonBone>& c);

    std::string name;
    std::string parent;
    // -1 for a root.
    int parentIndex = -1;
};

struct SkeletonSlot : Object {
    static void Describe(Class<SkeletonSlot>& c);

    std::string name;
    std::string bone;
    std::string attachment;
    Color color = Color::White();
    int boneIndex = 0;
};

// A picture, centred on its placement in the space of its slot's bone.
struct SkeletonAttachment : SkeletonPlacement {
    static void Describe(Class<SkeletonAttachment>& c);

    std::string slot;
    std::string name;
    // Pixels of the texture.
    Rect region;
    int part = 0;
};

struct SkeletonCurve : Object {
    static void Describe(Class<SkeletonCurve>& c);

    // A bone or a slot, as the property implies.
    std::string target;
    SkeletonProperty property = SkeletonProperty::X;
    AnimationCurve curve;
    int number = 0;
};

struct SkeletonSwitch : Object {
    static void Describe(Class<SkeletonSwitch>& c);

    float time = 0;
    std::string slot;
    std::string attachment;
    int slotIndex = 0;
    int part = SkeletonPose::kNoPart;
};

struct SkeletonClip final : Object {
    static void Describe(Class<SkeletonClip>& c);

    // Leaves alone what it has no keys for.
    void Apply(float time, SkeletonPose& pose) const;

    std::string name;
    // At least up to its last key.
    float duration = 0;
    std::vector<SkeletonCurve> curves;
    std::vector<SkeletonSwitch> switches;
};

class SkeletonData final : public Asset {
public:
    using Skin = std::vector<SkeletonAttachment>;

    // It shows wherever the chosen skins have nothing.
    static constexpr char kDefaultSkin[] = "default";

    static void Describe(Class<SkeletonData>& c);

    // Parents come before their children, and slots in the order of drawing.
    const std::vector<SkeletonBone>& Bones() const { return bones_; }
    const std::vector<SkeletonSlot>& Slots() const { return slots_; }
    const SkeletonPose& SetupPose() const { return setup_; }
    int PartCount() const { return static_cast<int>(parts_.size()); }
    // With its colours multiplied by their alpha.
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }

    // -1 or null if there is none of that name.
    int FindBone(std::string_view boneName) const;
    const Skin* FindSkin(const std::string& skinName) const;
    std::shared_ptr<SkeletonClip> FindClip(std::string_view clipName) const;
    // An Error if there is none.
    std::shared_ptr<SkeletonClip> GetClip(std::string_view clipName) const;

    // Resolves the names. One that names nothing or is given twice, or a cycle, is an Error.
    void OnLoaded() override;

private:
    void LinkBones();
    void LinkSkins();
    void LinkSlots();
    void LinkClip(SkeletonClip& clip) const;
    int PartOf(const std::string& slot, const std::string& attachment) const;

    std::shared_ptr<Texture> texture_;
    bool premultiplied_ = false;
    std::vector<SkeletonBone> bones_;
    std::vector<SkeletonSlot> slots_;
    std::map<std::string, Skin> skins_;
    std::vector<std::shared_ptr<SkeletonClip>> clips_;

    std::map<std::pair<std::string, std::string>, int> parts_;
    SkeletonPose setup_;
};

}  // namespace tarvo::engine
