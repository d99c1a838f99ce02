// Components that tie other objects to the size or the placement of their own, and one that only
// reports its size.
#pragma once

#include "framework/core/prelude.h"

namespace tarvo {

struct FollowerPadding : Object {
    static void Describe(Class<FollowerPadding>& c);

    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

struct SizeFollower : Object {
    static void Describe(Class<SizeFollower>& c);

    Ref<Transform> follower;
    FollowerPadding padding;
    bool followWidth = true;
    bool followHeight = true;
};

// Makes its followers as large as its own rectangle, plus their padding.
class UIChildSizeMgr final : public Component {
public:
    static void Describe(Class<UIChildSizeMgr>& c);

    void OnCreate() override { Apply(); }
    void OnEnable() override { Apply(); }
    void OnRectChanged() override { Apply(); }

    std::vector<SizeFollower> follows;

private:
    void Apply();

    // Resizing a follower may resize this rectangle in turn.
    bool applying_ = false;
};

struct TransformFollower : Object {
    static void Describe(Class<TransformFollower>& c);

    Ref<SceneObject> obj;
    Vector3 posOffset;
    Vector3 scaleOffset;
    Vector3 angleOffset;
    bool followPosition = false;
    bool followScale = false;
    bool followAngle = false;
    // Shown while the manager is enabled.
    bool followActive = false;
};

// Its followers copy its placement, with offsets, in every frame in which that has changed.
class UIChildTransformMgr final : public Component {
public:
    static void Describe(Class<UIChildTransformMgr>& c);

    // Each has the object follow from now on, at the offset that it has at present.
    void KeepPosFollow(SceneObject& obj);
    void KeepScaleFollow(SceneObject& obj);
    void KeepAngleFollow(SceneObject& obj);
    void RemoveItem(SceneObject* obj);

    void OnEnable() override { ShowFollowers(true); }
    void OnDisable() override { ShowFollowers(false); }
    void OnUpdate() override;

    std::vector<std::shared_ptr<TransformFollower>> follows;

private:
    auto Find(SceneObject* obj);
    TransformFollower& Enlist(SceneObject& obj);
    void Lead(const TransformFollower& record) const;
    Vector3 LeaderSeenFrom(const Transform& follower) const;
    void ShowFollowers(bool shown);
};

class OnRectTransformDimensionsChangeDispatcher final : public Component {
public:
    static void Describe(Class<OnRectTransformDimensionsChangeDispatcher>& c);

    void OnCreate() override { size_ = GetTransform().GetRect().Size(); }
    void OnRectChanged() override;

    Action<> onChange;

private:
    Vector2 size_;
};

}  // namespace tarvo
