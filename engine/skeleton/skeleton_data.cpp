#include "engine/skeleton/skeleton_data.h"

#include <fmt/core.h>

#include <algorithm>
#include <functional>
#include <set>

#include "engine/reflect/class.h"

namespace tarvo::engine {
namespace {

template <class Record>
int IndexOf(const std::vector<Record>& records, std::string_view name) {
    const auto found = std::ranges::find(records, name, &Record::name);
    return found == records.end() ? -1 : static_cast<int>(found - records.begin());
}

template <class Record>
int Require(const std::vector<Record>& records, std::string_view name, std::string_view what) {
    const int index = IndexOf(records, name);
    if (index < 0) throw Error(fmt::format("there is no {} \"{}\"", what, name));
    return index;
}

template <class Records, class NameOf>
void RequireUniqueNames(const Records& records, NameOf nameOf, std::string_view what) {
    std::set<std::string_view> seen;
    for (const auto& record : records) {
        const std::string& name = std::invoke(nameOf, record);
        if (name.empty()) throw Error(fmt::format("a {} has no name", what));
        if (!seen.insert(name).second) {
            throw Error(fmt::format("there are two {}s named \"{}\"", what, name));
        }
    }
}

std::shared_ptr<Texture> Premultiplied(const Texture& texture) {
    Picture picture = texture.GetPicture();
    for (Color32& pixel : picture.pixels) {
        const Color color = ToColor(pixel);
        pixel = ToColor32((color * color.a).WithAlpha(color.a));
    }
    auto copy = std::make_shared<Texture>(std::move(picture));
    copy->name = texture.name;
    copy->filterMode = texture.filterMode;
    return copy;
}

}  // namespace

void Describe(Enum<SkeletonProperty>& e) {
    e.Values({"X", "Y", "Rotation", "ScaleX", "ScaleY", "Red", "Green", "Blue", "Alpha"});
}

void SkeletonPlacement::Describe(Class<SkeletonPlacement>& c) {
    c.Field("position", &SkeletonPlacement::position)
        .Field("rotation", &SkeletonPlacement::rotation)
        .Field("scale", &SkeletonPlacement::scale);
}

void SkeletonBone::Describe(Class<SkeletonBone>& c) {
    c.Base<SkeletonPlacement>()
        .Field("name", &SkeletonBone::name)
        .Field("parent", &SkeletonBone::parent);
}

void SkeletonSlot::Describe(Class<SkeletonSlot>& c) {
    c.Field("name", &SkeletonSlot::name)
        .Field("bone", &SkeletonSlot::bone)
        .Field("attachment", &SkeletonSlot::attachment)
        .Field("color", &SkeletonSlot::color);
}

void SkeletonAttachment::Describe(Class<SkeletonAttachment>& c) {
    c.Base<SkeletonPlacement>()
        .Field("slot", &SkeletonAttachment::slot)
        .Field("name", &SkeletonAttachment::name)
        .Field("region", &SkeletonAttachment::region);
}

void SkeletonCurve::Describe(Class<SkeletonCurve>& c) {
    c.Field("target", &SkeletonCurve::target)
        .Field("property", &SkeletonCurve::property)
        .Field("curve", &SkeletonCurve::curve);
}

void SkeletonSwitch::Describe(Class<SkeletonSwitch>& c) {
    c.Field("time", &SkeletonSwitch::time)
        .Field("slot", &SkeletonSwitch::slot)
        .Field("attachment", &SkeletonSwitch::attachment);
}

void SkeletonClip::Describe(Class<SkeletonClip>& c) {
    c.Field("name", &SkeletonClip::name, kReadOnly)
        .Field("duration", &SkeletonClip::duration, kReadOnly)
        .Field("curves", &SkeletonClip::curves, kHidden)
        .Field("switches", &SkeletonClip::switches, kHidden);
}

void SkeletonClip::Apply(float time, SkeletonPose& pose) const {
    for (const SkeletonCurve& each : curves) pose.numbers[each.number] = each.curve.Evaluate(time);
    for (const SkeletonSwitch& each : switches) {
        if (each.time <= time) pose.parts[each.slotIndex] = each.part;
    }
}

void SkeletonData::Describe(Class<SkeletonData>& c) {
    using Self = SkeletonData;
    c.Base<Asset>()
        .Field("texture", &Self::texture_, kReadOnly)
        .Field("premultiplied", &Self::premultiplied_, kHidden)
        .Field("bones", &Self::bones_, kHidden)
        .Field("slots", &Self::slots_, kHidden)
        .Field("skins", &Self::skins_, kHidden)
        .Field("clips", &Self::clips_, kReadOnly)
        .Method("FindClip", &Self::FindClip)
        .Method("HasBone", [](Self& self, std::string_view n) { return self.FindBone(n) >= 0; })
        .Method("HasSkin", [](Self& self, std::string n) { return self.FindSkin(n) != nullptr; });
}

int SkeletonData::FindBone(std::string_view boneName) const { return IndexOf(bones_, boneName); }

const SkeletonData::Skin* SkeletonData::FindSkin(const std::string& skinName) const {
    const auto found = skins_.find(skinName);
    return found == skins_.end() ? nullptr : &found->second;
}

std::shared_ptr<SkeletonClip> SkeletonData::FindClip(std::string_view clipName) const {
    const auto found = std::ranges::find(clips_, clipName, &SkeletonClip::name);
    return found == clips_.end() ? nullptr : *found;
}

std::shared_ptr<SkeletonClip> SkeletonData::GetClip(std::string_view clipName) const {
    if (auto clip = FindClip(clipName)) return clip;
    throw Error(fmt::format("the skeleton \"{}\" has no animation \"{}\"", name, clipName));
}

void SkeletonData::OnLoaded() {
    if (!texture_) throw Error("a skeleton needs a texture");
    if (!premultiplied_) texture_ = Premultiplied(*texture_);
    std::erase(clips_, nullptr);
    RequireUniqueNames(bones_, &SkeletonBone::name, "bone");
    RequireUniqueNames(slots_, &SkeletonSlot::name, "slot");
    RequireUniqueNames(clips_, &SkeletonClip::name, "clip");
    LinkBones();
    LinkSkins();
    LinkSlots();
    for (const auto& clip : clips_) LinkClip(*clip);
}

// Breadth first from the roots, which puts parents first and never reaches a cycle.
void SkeletonData::LinkBones() {
    std::vector<SkeletonBone> ordered;
    for (int parent = -1; parent < std::ssize(ordered); ++parent) {
        const std::string parentName = parent < 0 ? "" : ordered[parent].name;
        for (const SkeletonBone& bone : bones_) {
            if (bone.parent == parentName) ordered.emplace_back(bone).parentIndex = parent;
        }
    }
    for (const SkeletonBone& bone : bones_) {
        if (!bone.parent.empty()) Require(bones_, bone.parent, "bone");
    }
    for (const SkeletonBone& bone : bones_) {
        if (IndexOf(ordered, bone.name) >= 0) continue;
        throw Error(fmt::format("the parents of the bone \"{}\" form a cycle", bone.name));
    }
    bones_ = std::move(ordered);
    for (const SkeletonBone& b : bones_) {
        setup_.numbers.insert(setup_.numbers.end(),
                              {b.position.x, b.position.y, b.rotation, b.scale.x, b.scale.y});
    }
}

void SkeletonData::LinkSkins() {
    for (auto& [skinName, skin] : skins_) {
        for (SkeletonAttachment& each : skin) {
            Require(slots_, each.slot, "slot");
            each.part = parts_.try_emplace({each.slot, each.name}, PartCount()).first->second;
        }
    }
}

void SkeletonData::LinkSlots() {
    for (SkeletonSlot& slot : slots_) {
        slot.boneIndex = Require(bones_, slot.bone, "bone");
        const auto [r, g, b, a] = slot.color;
        setup_.numbers.insert(setup_.numbers.end(), {r, g, b, a});
        setup_.parts.push_back(PartOf(slot.name, slot.attachment));
    }
}

void SkeletonData::LinkClip(SkeletonClip& clip) const {
    constexpr int kPerBone = SkeletonPose::kPerBone;
    const int firstOfSlots = static_cast<int>(bones_.size()) * kPerBone;
    clip.duration = std::max(clip.duration, 0.0f);
    for (SkeletonCurve& each : clip.curves) {
        const int property = static_cast<int>(each.property);
        if (property < kPerBone) {
            each.number = Require(bones_, each.target, "bone") * kPerBone + property;
        } else {
            each.number = firstOfSlots + property - kPerBone +
                          Require(slots_, each.target, "slot") * SkeletonPose::kPerSlot;
        }
        clip.duration = std::max(clip.duration, each.curve.EndTime());
    }
    std::ranges::stable_sort(clip.switches, {}, &SkeletonSwitch::time);
    for (SkeletonSwitch& each : clip.switches) {
        each.slotIndex = Require(slots_, each.slot, "slot");
        each.part = PartOf(each.slot, each.attachment);
        clip.duration = std::max(clip.duration, each.time);
    }
}

int SkeletonData::PartOf(const std::string& slot, const std::string& attachment) const {
    if (attachment.empty()) return SkeletonPose::kNoPart;
    const auto found = parts_.find({slot, attachment});
    if (found != parts_.end()) return found->second;
    throw Error(fmt::format("no skin has \"{}\" for the slot \"{}\"", attachment, slot));
}

}  // namespace tarvo::engine
