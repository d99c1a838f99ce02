/*
 * Turns a pose into bone frames, and those into textured quads. TakePose has a state write the
 * pose and places the bones again only if something differs; FillMesh combines the frames with the
 * pictures that WearSkins chose. In a pose's numbers all bones come first and the slots' colours
 * follow, which is the layout that the skeleton data builds.
 */
#include "engine/skeleton/skeleton.h"

#include <algorithm>

namespace tarvo::engine {
namespace {

// The axes are transformed with a third component of 0, so the parent's origin does not move them;
// the position has 1 and is moved. Under an identity parent, 90 degrees and a scale of (2, 1) give
// the x axis (0, 2) and the y axis (-1, 0).
Skeleton::BoneFrame Place(const Skeleton::BoneFrame& parent, Vector2 position, float degrees,
                          Vector2 scale) {
    const float cos = std::cos(degrees * kDegreesToRadians);
    const float sin = std::sin(degrees * kDegreesToRadians);
    return {parent * Vector3(cos, sin, 0) * scale.x, parent * Vector3(-sin, cos, 0) * scale.y,
            parent * Vector3(position, 1)};
}

}  // namespace

Skeleton::Skeleton(std::shared_ptr<SkeletonData> data, Vector2 scale)
    : data_(std::move(data)),
      scale_(scale),
      pose_(data_->SetupPose()),
      earlier_(pose_),
      frames_(data_->Bones().size()) {
    WearSkins({});
    PlaceBones();
}

void Skeleton::WearSkins(std::span<const std::string> skinNames) {
    pictures_.assign(data_->PartCount(), nullptr);
    // The default skin goes first, so that the chosen ones replace its pictures part by part.
    Wear(SkeletonData::kDefaultSkin);
    for (const std::string& skinName : skinNames) Wear(skinName);
}

void Skeleton::Wear(const std::string& skinName) {
    const SkeletonData::Skin* const skin = data_->FindSkin(skinName);
    if (!skin) return;
    // These point into the data's skins, which data_ keeps alive.
    for (const SkeletonAttachment& attachment : *skin) pictures_[attachment.part] = &attachment;
}

void Skeleton::ResetSlots() {
    const SkeletonPose& setup = data_->SetupPose();
    // Skips the bones' numbers, so they stay as posed: with 3 bones of five numbers each, copying
    // starts at 15.
    const std::size_t first = frames_.size() * SkeletonPose::kPerBone;
    std::copy(setup.numbers.begin() + first, setup.numbers.end(), pose_.numbers.begin() + first);
    pose_.parts = setup.parts;
}

bool Skeleton::TakePose(SkeletonState& state) {
    // Keeps the last pose for the comparison without copying it. Apply is handed the buffer of the
    // pose before that.
    std::swap(pose_, earlier_);
    state.Apply(pose_);
    if (pose_.numbers == earlier_.numbers && pose_.parts == earlier_.parts) return false;
    PlaceBones();
    return true;
}

void Skeleton::PlaceBones() {
    const BoneFrame figure(scale_.x, 0, 0, scale_.y, 0, 0);
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        const int parent = data_->Bones()[i].parentIndex;
        const float* const n = &pose_.numbers[i * SkeletonPose::kPerBone];
        // The data puts parents before children, so a parent's frame is already the new one here.
        // A root hangs on the figure's own scale.
        frames_[i] = Place(parent < 0 ? figure : frames_[parent], {n[0], n[1]}, n[2], {n[3], n[4]});
    }
}

void Skeleton::FillMesh(MeshBuilder& mesh, Color tint) const {
    const float* const colors = pose_.numbers.data() + frames_.size() * SkeletonPose::kPerBone;
    for (std::size_t slot = 0; slot < pose_.parts.size(); ++slot) {
        const int part = pose_.parts[slot];
        if (part == SkeletonPose::kNoPart || !pictures_[part]) continue;
        const SkeletonAttachment& picture = *pictures_[part];
        // Scaling by the region's size makes a unit square as large as the picture. With the
        // corners moved by -0.5 it is centred: a 40 by 20 region at scale 1 has its first corner
        // at (-20, -10).
        const BoneFrame frame = Place(frames_[data_->Slots()[slot].boneIndex], picture.position,
                                      picture.rotation, picture.scale * picture.region.Size());
        const float* const c = colors + slot * SkeletonPose::kPerSlot;
        const Color32 color = ToColor32(Color{c[0], c[1], c[2], c[3]} * tint);
        const Vector2 textureSize(data_->GetTexture()->Width(), data_->GetTexture()->Height());

        const int first = mesh.VertexCount();
        for (const Vector2& corner : {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}) {
            mesh.AddVertex(Vector3(frame * Vector3(corner - 0.5f, 1), 0), color,
                           (picture.region.Min() + corner * picture.region.Size()) / textureSize);
        }
        mesh.AddTriangle(first, first + 1, first + 2);
        mesh.AddTriangle(first + 2, first + 3, first);
    }
}

}  // namespace tarvo::engine
