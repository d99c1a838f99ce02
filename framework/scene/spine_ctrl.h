// What scripts drive one skeleton graphic through. Without that graphic every operation is an
// Error.
#pragma once

#include <map>

#include "framework/scene/skeleton_graphic.h"

namespace tarvo {

class SpineCtrl final : public Component {
public:
    static void Describe(Class<SpineCtrl>& c);

    // Makes the graphic's skeleton anew, the first time only. Whatever needs it calls this.
    void Init();

    // Wears all of these skins at once; unknown names are skipped.
    void CombineSkin(const std::vector<std::string>& skinNames);
    bool HasBone(std::string_view boneName);
    // On a child of the graphic that is made at the first call. Null if there is no such bone.
    BoneFollower* GetBoneFollower(const std::string& boneName);

    std::shared_ptr<SkeletonTrack> PlayAnim(std::string_view name, bool loop);
    // Holds the pose at `t` seconds, until the next PlayAnim.
    void Sample(std::string_view name, float t);
    void ClearAnim();
    float GetDuration(std::string_view name) const;

    void SetFPS(float fps) { Spine().fps = fps; }
    void SetTimeScale(float timeScale) { Spine().timeScale = timeScale; }
    void SetColor(Color c) { Spine().SetColor(c); }

    Ref<SkeletonGraphic> spine;

private:
    SkeletonGraphic& Spine() const;
    // It has a skeleton and a state.
    SkeletonGraphic& Prepared();

    std::map<std::string, Ref<BoneFollower>> boneMap_;
    bool init_ = false;
};

}  // namespace tarvo
