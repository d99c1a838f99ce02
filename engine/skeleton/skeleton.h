// One figure made from skeleton data: its pose, the skins that it wears, and the triangles of both.
#pragma once

#include <glm/ext/matrix_float3x2.hpp>
#include <span>

#include "engine/skeleton/skeleton_state.h"
#include "engine/ui/mesh_builder.h"

namespace tarvo::engine {

class Skeleton {
public:
    // The x axis, the y axis and the origin of a bone, in the figure's space.
    using BoneFrame = glm::mat3x2;

    // `scale` applies to the whole figure; a negative one mirrors it.
    Skeleton(std::shared_ptr<SkeletonData> data, Vector2 scale);

    const SkeletonData& Data() const { return *data_; }
    const BoneFrame& FrameOf(int bone) const { return frames_[bone]; }

    // Where two have the same part the later wins. Unknown names are skipped.
    void WearSkins(std::span<const std::string> skinNames);
    void ResetSlots();
    // True if the pose has changed.
    bool TakePose(SkeletonState& state);

    // A quad for each slot that shows a picture.
    void FillMesh(MeshBuilder& mesh, Color tint) const;

private:
    void Wear(const std::string& skinName);
    void PlaceBones();

    std::shared_ptr<SkeletonData> data_;
    Vector2 scale_;
    SkeletonPose pose_;
    SkeletonPose earlier_;
    std::vector<BoneFrame> frames_;
    // By part; null where no skin that it wears has one.
    std::vector<const SkeletonAttachment*> pictures_;
};

}  // namespace tarvo::engine
