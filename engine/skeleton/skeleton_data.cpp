/*
 * Describes the skeleton asset for reflection and, once it has loaded, turns the names in it into
 * indices, so that applying a clip needs no lookups. The order of linking matters: bones are
 * sorted and start the setup pose's numbers, skins give out part numbers, slots look these up and
 * append their colours, and clips need the results of all three. A name that linking cannot
 * resolve is an Error.
 */
#include "engine/skeleton/skeleton_data.h"

#include <fmt/core.h>

#include <algorithm>
#include <functional>
#include <set>

#include "engine/reflect/class.h"

namespace tarvo::engine {
namespace {

// A linear search that gives the first match, or -1.
template <class Record>
int IndexOf(const std::vector<Record>& records, std::string_view name) {
    const auto found = std::ranges::find(records, name, &Record::name);
    return found == records.end() ? -1 : static_cast<int>(found - records.begin());
}

// For names that must resolve; `what` is the kind of record that the message speaks of.
template <class Record>
int Require(const std::vector<Record>& records, std::string_view name, std::string_view what) {
    const int index = IndexOf(records, name);
    if (index < 0) throw Error(fmt::format("there is no {} \"{}\"", what, name));
    return index;
}

// The set holds views of the names, so nameOf has to give a reference to a string inside the
// record, not a temporary. std::invoke takes a member pointer for plain records and for shared
// pointers alike, but a null pointer among them would be dereferenced.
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
    // Works on a copy, so that other users of the texture keep its colours as they were.
    Picture picture = texture.GetPicture();
    for (Color32& pixel : picture.pixels) {
        const Color color = ToColor(pixel);
        // WithAlpha sets the pixel's own alpha again, whatever the product made of it: red 1 at
        // alpha 0.5 becomes red 0.5, still at alpha 0.5.
        pixel = ToColor32((color * color.a).WithAlpha(color.a));
    }
    auto copy = std::make_shared<Texture>(std::move(picture));
    copy->name = texture.name;
    copy->filterMode = texture.filterMode;
    return copy;
}

}  // namespace

// LinkClip uses a property's value as an offset, so this order has to agree with the one in which
// LinkBones and LinkSlots append their numbers.
void Describe(Enum<SkeletonProperty>& e) {
    e.Summary(
         "What a skeleton clip's curve moves: the first five a bone's, the others a slot's "
         "colour.")
        .Values({"X", "Y", "Rotation", "ScaleX", "ScaleY", "Red", "Green", "Blue", "Alpha"});
}

void SkeletonPlacement::Describe(Class<SkeletonPlacement>& c) {
    c.Summary("A place, a rotation and a scale, in the space of a skeleton's parent bone.")
        .Field("position", &SkeletonPlacement::position, "where it is, in pixels")
        .Field("rotation", &SkeletonPlacement::rotation, "in degrees, counter-clockwise")
        .Field("scale", &SkeletonPlacement::scale, "along its own x and y");
}

// The parent is described by name only. Its index, like the other indices that linking fills in,
// is derived on load and so not listed as a field.
void SkeletonBone::Describe(Class<SkeletonBone>& c) {
    c.Base<SkeletonPlacement>()
        .Summary("A bone of a skeleton in its setup pose.")
        .Field("name", &SkeletonBone::name, "its name")
        .Field("parent", &SkeletonBone::parent,
               "the name of the bone it hangs on; empty for a root");
}

void SkeletonSlot::Describe(Class<SkeletonSlot>& c) {
    c.Summary("A place on a bone that shows one picture at a time, in the order of drawing.")
        .Field("name", &SkeletonSlot::name, "its name")
        .Field("bone", &SkeletonSlot::bone, "the name of its bone")
        .Field("attachment", &SkeletonSlot::attachment,
               "the name of the picture it shows in the setup pose; empty for none")
        .Field("color", &SkeletonSlot::color, "multiplies its picture's colours");
}

void SkeletonAttachment::Describe(Class<SkeletonAttachment>& c) {
    c.Base<SkeletonPlacement>()
        .Summary("A picture of a skin, centred on its placement in the space of its slot's bone.")
        .Field("slot", &SkeletonAttachment::slot, "the name of the slot it is for")
        .Field("name", &SkeletonAttachment::name, "its name, by which slots and clips choose it")
        .Field("region", &SkeletonAttachment::region, "where it is in the texture, in pixels");
}

void SkeletonCurve::Describe(Class<SkeletonCurve>& c) {
    c.Summary("How a clip moves one property of one bone or slot over time.")
        .Field("target", &SkeletonCurve::target, "the name of the bone or the slot")
        .Field("property", &SkeletonCurve::property, "what it moves")
        .Field("curve", &SkeletonCurve::curve, "the value over the clip's time, in seconds");
}

void SkeletonSwitch::Describe(Class<SkeletonSwitch>& c) {
    c.Summary("A moment of a clip at which a slot changes its picture.")
        .Field("time", &SkeletonSwitch::time, "when, in seconds into the clip")
        .Field("slot", &SkeletonSwitch::slot, "the name of the slot")
        .Field("attachment", &SkeletonSwitch::attachment,
               "the name of the picture it shows from then; empty for none");
}

void SkeletonClip::Describe(Class<SkeletonClip>& c) {
    c.Summary("A named movement of a skeleton.")
        .Field("name", &SkeletonClip::name, kReadOnly, "its name, by which it is played")
        .Field("duration", &SkeletonClip::duration, kReadOnly,
               "how long it lasts, in seconds: at least up to its last key")
        .Field("curves", &SkeletonClip::curves, kHidden, "what it moves, and how")
        .Field("switches", &SkeletonClip::switches, kHidden, "when its slots change pictures");
}

void SkeletonClip::Apply(float time, SkeletonPose& pose) const {
    // A curve replaces the number rather than adding to it; what no curve moves stays as the
    // caller had it.
    for (const SkeletonCurve& each : curves) pose.numbers[each.number] = each.curve.Evaluate(time);
    // The switches are sorted by time, so the last one that is due wins: with switches of one slot
    // at 0.2 and 0.5, a time of 0.6 shows the second. Before its first switch a slot keeps the
    // part already in the pose.
    for (const SkeletonSwitch& each : switches) {
        if (each.time <= time) pose.parts[each.slotIndex] = each.part;
    }
}

void SkeletonData::Describe(Class<SkeletonData>& c) {
    using Self = SkeletonData;
    c.Base<Asset>()
        .Summary(
            "A 2D skeleton as a data asset: bones, slots that hang pictures on them, skins "
            "that supply the pictures, and clips that move it all.")
        .Field("texture", &Self::texture_, kReadOnly, "the texture that holds its pictures")
        .Field("premultiplied", &Self::premultiplied_, kHidden,
               "whether the texture's colours are multiplied by their alpha")
        .Field("bones", &Self::bones_, kHidden, "its bones, parents before their children")
        .Field("slots", &Self::slots_, kHidden, "its slots, in the order of drawing")
        .Field("skins", &Self::skins_, kHidden,
               "its skins, each a name and its pictures; the one named \"default\" shows "
               "wherever the chosen skins have nothing")
        .Field("clips", &Self::clips_, kReadOnly, "its clips")
        .Method("FindClip", &Self::FindClip, "the clip of a name, or nil")
        .Method(
            "HasBone", [](Self& self, std::string_view n) { return self.FindBone(n) >= 0; },
            "whether it has a bone of a name")
        .Method(
            "HasSkin", [](Self& self, std::string n) { return self.FindSkin(n) != nullptr; },
            "whether it has a skin of a name");
}

int SkeletonData::FindBone(std::string_view boneName) const { return IndexOf(bones_, boneName); }

// Null for an unknown name. The pointer leads into skins_, so it is good only while this data
// lives and the skins are left alone.
const SkeletonData::Skin* SkeletonData::FindSkin(const std::string& skinName) const {
    const auto found = skins_.find(skinName);
    return found == skins_.end() ? nullptr : &found->second;
}

std::shared_ptr<SkeletonClip> SkeletonData::FindClip(std::string_view clipName) const {
    const auto found = std::ranges::find(clips_, clipName, &SkeletonClip::name);
    return found == clips_.end() ? nullptr : *found;
}

// For callers that cannot go on without the clip; FindClip gives null instead.
std::shared_ptr<SkeletonClip> SkeletonData::GetClip(std::string_view clipName) const {
    if (auto clip = FindClip(clipName)) return clip;
    throw Error(fmt::format("the skeleton \"{}\" has no animation \"{}\"", name, clipName));
}

// The links append to setup_ and parts_ without clearing them, so this is to run once for an
// object.
void SkeletonData::OnLoaded() {
    if (!texture_) throw Error("a skeleton needs a texture");
    if (!premultiplied_) texture_ = Premultiplied(*texture_);
    // Has to come before the name checks and LinkClip, which dereference every clip.
    std::erase(clips_, nullptr);
    // Links go by name and take the first match, so a second record of the same name could never
    // be reached.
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
    // The round at -1 gathers the roots, and the list grows while it is walked. For hand on arm,
    // arm on root, and root, stored in that order, the rounds add root, then arm with parent 0,
    // then hand with parent 1. std::ssize is signed, as the comparison with -1 needs.
    for (int parent = -1; parent < std::ssize(ordered); ++parent) {
        // A copy, not a reference: adding to the list may move its bones in memory.
        const std::string parentName = parent < 0 ? "" : ordered[parent].name;
        for (const SkeletonBone& bone : bones_) {
            if (bone.parent == parentName) ordered.emplace_back(bone).parentIndex = parent;
        }
    }
    // A bone below a missing parent is not reached either. Checking for that first leaves a cycle
    // as the only reason for the next error.
    for (const SkeletonBone& bone : bones_) {
        if (!bone.parent.empty()) Require(bones_, bone.parent, "bone");
    }
    for (const SkeletonBone& bone : bones_) {
        // Found by its absence: no path from a root leads to a bone in a cycle, nor to one that
        // hangs on it.
        if (IndexOf(ordered, bone.name) >= 0) continue;
        throw Error(fmt::format("the parents of the bone \"{}\" form a cycle", bone.name));
    }
    bones_ = std::move(ordered);
    for (const SkeletonBone& b : bones_) {
        // Written after the sorting, so that bone i has its five numbers from i * 5 on, in the
        // same order as the frames.
        setup_.numbers.insert(setup_.numbers.end(),
                              {b.position.x, b.position.y, b.rotation, b.scale.x, b.scale.y});
    }
}

void SkeletonData::LinkSkins() {
    for (auto& [skinName, skin] : skins_) {
        for (SkeletonAttachment& each : skin) {
            Require(slots_, each.slot, "slot");
            // A pair of slot and picture name has one number across all skins, so one skin's
            // picture can stand in for another's. If the default skin's "glove" for "hand" got 0,
            // any other skin's "glove" for "hand" gets 0 too, and the next new pair gets 1.
            each.part = parts_.try_emplace({each.slot, each.name}, PartCount()).first->second;
        }
    }
}

void SkeletonData::LinkSlots() {
    for (SkeletonSlot& slot : slots_) {
        slot.boneIndex = Require(bones_, slot.bone, "bone");
        const auto [r, g, b, a] = slot.color;
        // Follows the numbers of all the bones, four for each slot in the order of drawing.
        setup_.numbers.insert(setup_.numbers.end(), {r, g, b, a});
        setup_.parts.push_back(PartOf(slot.name, slot.attachment));
    }
}

void SkeletonData::LinkClip(SkeletonClip& clip) const {
    constexpr int kPerBone = SkeletonPose::kPerBone;
    // Where the slots' colours begin. With 10 bones that is 50, so Green (6) of slot 2 is number
    // 50 + 6 - 5 + 2 * 4 = 59, while Rotation (2) of bone 3 is 3 * 5 + 2 = 17.
    const int firstOfSlots = static_cast<int>(bones_.size()) * kPerBone;
    // A negative duration counts as 0; the loops below then stretch it to the last key or switch.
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
    // Apply relies on this order. Being stable, it leaves switches at the same time as they were
    // stored, so the later of them wins.
    std::ranges::stable_sort(clip.switches, {}, &SkeletonSwitch::time);
    for (SkeletonSwitch& each : clip.switches) {
        each.slotIndex = Require(slots_, each.slot, "slot");
        each.part = PartOf(each.slot, each.attachment);
        clip.duration = std::max(clip.duration, each.time);
    }
}

// An empty name means no picture. Any other must be in at least one skin, though not in one that a
// figure wears: the part then has a number but no picture, and FillMesh skips the slot.
int SkeletonData::PartOf(const std::string& slot, const std::string& attachment) const {
    if (attachment.empty()) return SkeletonPose::kNoPart;
    const auto found = parts_.find({slot, attachment});
    if (found != parts_.end()) return found->second;
    throw Error(fmt::format("no skin has \"{}\" for the slot \"{}\"", attachment, slot));
}

}  // namespace tarvo::engine
