#include "framework/ui/controls/followers.h"

#include <algorithm>

#include "engine/base/scope_exit.h"
#include "engine/reflect/class.h"

namespace tarvo {

void FollowerPadding::Describe(Class<FollowerPadding>& c) {
    c.Field("left", &FollowerPadding::left)
        .Field("right", &FollowerPadding::right)
        .Field("top", &FollowerPadding::top)
        .Field("bottom", &FollowerPadding::bottom);
}

void SizeFollower::Describe(Class<SizeFollower>& c) {
    c.Field("follower", &SizeFollower::follower)
        .Field("padding", &SizeFollower::padding)
        .Field("followWidth", &SizeFollower::followWidth)
        .Field("followHeight", &SizeFollower::followHeight);
}

void UIChildSizeMgr::Describe(Class<UIChildSizeMgr>& c) {
    c.Base<Component>().Field("follows", &UIChildSizeMgr::follows);
}

void UIChildSizeMgr::Apply() {
    if (std::exchange(applying_, true)) return;
    const ScopeExit done([this] { applying_ = false; });
    const Vector2 size = GetTransform().GetRect().Size();
    for (const SizeFollower& record : std::vector(follows)) {
        const FollowerPadding& padding = record.padding;
        if (record.follower && record.followWidth) {
            record.follower->SetSizeOnAxis(0, size.x + padding.left + padding.right);
        }
        if (record.follower && record.followHeight) {
            record.follower->SetSizeOnAxis(1, size.y + padding.top + padding.bottom);
        }
    }
}

void TransformFollower::Describe(Class<TransformFollower>& c) {
    using Self = TransformFollower;
    c.Field("obj", &Self::obj)
        .Field("posOffset", &Self::posOffset)
        .Field("scaleOffset", &Self::scaleOffset)
        .Field("angleOffset", &Self::angleOffset)
        .Field("followPosition", &Self::followPosition)
        .Field("followScale", &Self::followScale)
        .Field("followAngle", &Self::followAngle)
        .Field("followActive", &Self::followActive);
}

void UIChildTransformMgr::Describe(Class<UIChildTransformMgr>& c) {
    using Self = UIChildTransformMgr;
    c.Base<Component>()
        .Field("follows", &Self::follows)
        .Method("KeepPosFollow", &Self::KeepPosFollow)
        .Method("KeepScaleFollow", &Self::KeepScaleFollow)
        .Method("KeepAngleFollow", &Self::KeepAngleFollow)
        .Method("RemoveItem", &Self::RemoveItem);
}

auto UIChildTransformMgr::Find(SceneObject* obj) {
    return std::ranges::find_if(
        follows, [obj](const auto& record) { return record && record->obj.Get() == obj; });
}

TransformFollower& UIChildTransformMgr::Enlist(SceneObject& obj) {
    const auto found = Find(&obj);
    TransformFollower& record = found != follows.end()
                                    ? **found
                                    : *follows.emplace_back(std::make_shared<TransformFollower>());
    record.obj = obj;
    record.followActive = true;
    return record;
}

void UIChildTransformMgr::KeepPosFollow(SceneObject& obj) {
    TransformFollower& record = Enlist(obj);
    record.followPosition = true;
    record.posOffset = obj.GetTransform().Position() - GetTransform().Position();
}

void UIChildTransformMgr::KeepScaleFollow(SceneObject& obj) {
    TransformFollower& record = Enlist(obj);
    record.followScale = true;
    record.scaleOffset = obj.GetTransform().LocalScale() - GetTransform().LocalScale();
}

void UIChildTransformMgr::KeepAngleFollow(SceneObject& obj) {
    TransformFollower& record = Enlist(obj);
    record.followAngle = true;
    record.angleOffset = obj.GetTransform().LocalEulerAngles() - GetTransform().LocalEulerAngles();
}

void UIChildTransformMgr::RemoveItem(SceneObject* obj) {
    if (const auto found = Find(obj); found != follows.end()) follows.erase(found);
}

void UIChildTransformMgr::OnUpdate() {
    if (!GetTransform().HasChanged() || follows.empty()) return;
    for (const auto& record : follows) {
        if (record && record->obj) Lead(*record);
    }
    GetTransform().SetChanged(false);
}

void UIChildTransformMgr::Lead(const TransformFollower& record) const {
    const Transform& leader = GetTransform();
    Transform& follower = record.obj->GetTransform();
    if (record.followPosition) {
        const Transform* const space = follower.Parent();
        const Vector3 world = leader.Position();
        follower.SetLocalPosition((space ? space->InverseTransformPoint(world) : world) +
                                  record.posOffset);
    }
    if (record.followScale) follower.SetLocalScale(leader.LocalScale() + record.scaleOffset);
    if (record.followAngle) {
        follower.SetLocalEulerAngles(leader.LocalEulerAngles() + record.angleOffset);
    }
}

void UIChildTransformMgr::ShowFollowers(bool shown) {
    for (const auto& record : std::vector(follows)) {
        if (record && record->obj && record->followActive) record->obj->SetActive(shown);
    }
}

void OnRectTransformDimensionsChangeDispatcher::Describe(
    Class<OnRectTransformDimensionsChangeDispatcher>& c) {
    c.Base<Component>().Callback("onChange", &OnRectTransformDimensionsChangeDispatcher::onChange,
                                 kHidden);
}

void OnRectTransformDimensionsChangeDispatcher::OnRectChanged() {
    const Vector2 size = GetTransform().GetRect().Size();
    if (std::exchange(size_, size) != size) onChange();
}

}  // namespace tarvo
