// A skeleton in the UI. As a kit raw image it takes the kit's masks and gray modes. It advances at
// a capped rate without losing time, and rebuilds its mesh only when its pose has changed.
#pragma once

#include "engine/skeleton/skeleton.h"
#include "framework/ui/graphics/kit_graphics.h"

namespace tarvo {

class SkeletonGraphic final : public TRawImage {
public:
    static void Describe(Class<SkeletonGraphic>& c);

    // Makes the skeleton and its state from `skeletonData`, if there is any.
    void Initialize(bool overwrite);
    // Null until then.
    Skeleton* GetSkeleton() const { return skeleton_.get(); }
    const std::shared_ptr<SkeletonState>& State() const { return state_; }

    // By that many seconds times `timeScale`.
    void Advance(float seconds);
    void SetForceSpineMaterial();

    std::shared_ptr<Material> GetMaterial() const override;
    // The override texture, else the skeleton's own.
    std::shared_ptr<Texture> MainTexture() const override;
    void FillMesh(MeshBuilder& mesh) override;

    void OnCreate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

    // These take effect when the skeleton is made.
    std::shared_ptr<SkeletonData> skeletonData;
    std::string initialSkinName;
    bool initialFlipX = false;
    bool initialFlipY = false;
    std::string startingAnimation;
    bool startingLoop = false;

    float timeScale = 1;
    bool freeze = false;
    bool unscaledTime = false;
    // The most updates in a second.
    float fps = 60;
    // Draws with the raw image's own choice of material.
    bool forceSpineMaterail = false;

private:
    // While there is none, the main texture of the raw image's material becomes it.
    mutable std::shared_ptr<Texture> overrideTexture_;
    std::unique_ptr<Skeleton> skeleton_;
    std::shared_ptr<SkeletonState> state_;
    float fpsDelta_ = 0;
    bool poseChanged_ = false;
};

// Keeps its object on a bone of a skeleton graphic, turned as the bone is.
class BoneFollower final : public Component {
public:
    static void Describe(Class<BoneFollower>& c);

    void OnLateUpdate() override;

    Ref<SkeletonGraphic> skeletonGraphic;
    std::string boneName;
    bool followRotation = true;
};

}  // namespace tarvo
