/*
 * Keeps other elements in step with a leading one, in size or in placement. UIChildSizeMgr pushes
 * its rectangle's size, plus padding, to its followers. UIChildTransformMgr keeps one record for
 * each object enlisted through its Keep methods, measures the offset at that moment, and in
 * OnUpdate adds it to the leader's present values whenever the leader's transform has changed. The
 * dispatcher at the end passes on changes of rectangle that alter the size.
 */
#include "framework/ui/controls/followers.h"

#include <algorithm>

#include "engine/base/scope_exit.h"
#include "engine/reflect/class.h"

namespace tarvo {

void FollowerPadding::Describe(Class<FollowerPadding>& c) {
    c.Summary("How much larger than its UIChildSizeMgr a follower is made on each side.")
        .Field("left", &FollowerPadding::left, "added to the width, in units")
        .Field("right", &FollowerPadding::right, "added to the width, in units")
        .Field("top", &FollowerPadding::top, "added to the height, in units")
        .Field("bottom", &FollowerPadding::bottom, "added to the height, in units");
}

void SizeFollower::Describe(Class<SizeFollower>& c) {
    c.Summary("An element that a UIChildSizeMgr sizes, and how.")
        .Field("follower", &SizeFollower::follower, "the element's rectangle, or nil")
        .Field("padding", &SizeFollower::padding, "how much larger it is made")
        .Field("followWidth", &SizeFollower::followWidth, "whether it takes the width")
        .Field("followHeight", &SizeFollower::followHeight, "whether it takes the height");
}

void UIChildSizeMgr::Describe(Class<UIChildSizeMgr>& c) {
    c.Base<Component>()
        .Summary(
            "Makes other elements as wide or high as its own rectangle, plus padding, at "
            "creation, at enable and whenever its size changes.")
        .Field("follows", &UIChildSizeMgr::follows, "the elements that it sizes");
}

void UIChildSizeMgr::Apply() {
    // Sizing a follower can change this rectangle in turn and lead back here. Such a nested call
    // is dropped, not put off until later.
    if (std::exchange(applying_, true)) return;
    const ScopeExit done([this] { applying_ = false; });
    // Read once, so all followers get the same size even if sizing one of them alters this
    // rectangle.
    const Vector2 size = GetTransform().GetRect().Size();
    // Goes over a copy, so that code run by a change of size may edit `follows` without breaking
    // the loop.
    for (const SizeFollower& record : std::vector(follows)) {
        const FollowerPadding& padding = record.padding;
        if (record.follower && record.followWidth) {
            // Axis 0 is the width and 1 the height. A size of 200 by 50 with left and right 10,
            // top 4 and bottom 6 makes a follower of 220 by 60.
            record.follower->SetSizeOnAxis(0, size.x + padding.left + padding.right);
        }
        if (record.follower && record.followHeight) {
            record.follower->SetSizeOnAxis(1, size.y + padding.top + padding.bottom);
        }
    }
}

void TransformFollower::Describe(Class<TransformFollower>& c) {
    using Self = TransformFollower;
    c.Summary("An object that a UIChildTransformMgr leads, and what it copies.")
        .Field("obj", &Self::obj, "the object that follows")
        .Field("posOffset", &Self::posOffset,
               "added to the copied position, in the follower's parent's space")
        .Field("scaleOffset", &Self::scaleOffset, "added to the copied local scale")
        .Field("angleOffset", &Self::angleOffset,
               "added to the copied local rotation, in degrees about x, y and z")
        .Field("followPosition", &Self::followPosition,
               "whether it takes the leader's world position")
        .Field("followScale", &Self::followScale, "whether it takes the leader's local scale")
        .Field("followAngle", &Self::followAngle, "whether it takes the leader's local rotation")
        .Field("followActive", &Self::followActive,
               "whether it is shown while the leader is enabled, and hidden while not");
}

void UIChildTransformMgr::Describe(Class<UIChildTransformMgr>& c) {
    using Self = UIChildTransformMgr;
    c.Base<Component>()
        .Summary(
            "Has other objects copy its position, scale, rotation and shown state, with offsets, "
            "in every frame in which its placement has changed.")
        .Field("follows", &Self::follows, "the objects that follow, one record each")
        .Method("KeepPosFollow", &Self::KeepPosFollow,
                "has an object follow the position from now on, at the offset it has now in its "
                "parent's space, and be shown and hidden with the leader")
        .Method("KeepScaleFollow", &Self::KeepScaleFollow,
                "has an object follow the scale from now on, at the difference it has now, and "
                "be shown and hidden with the leader")
        .Method("KeepAngleFollow", &Self::KeepAngleFollow,
                "has an object follow the rotation from now on, at the difference it has now, "
                "and be shown and hidden with the leader")
        .Method("RemoveItem", &Self::RemoveItem,
                "stops an object following, wholly; it stays where it is");
}

// Passes over empty records and gives the first match, or the end. A nil obj matches the first
// record that has no object. The return type is deduced, so this definition has to stay above its
// callers.
auto UIChildTransformMgr::Find(SceneObject* obj) {
    return std::ranges::find_if(
        follows, [obj](const auto& record) { return record && record->obj.Get() == obj; });
}

// Gives the object's existing record if there is one, so following the position and then the scale
// sets two flags in one record rather than making two. The records live behind shared pointers, so
// the reference returned stays good when the vector grows.
TransformFollower& UIChildTransformMgr::Enlist(SceneObject& obj) {
    const auto found = Find(&obj);
    TransformFollower& record = found != follows.end()
                                    ? **found
                                    : *follows.emplace_back(std::make_shared<TransformFollower>());
    record.obj = obj;
    record.followActive = true;
    return record;
}

// The offset is kept in the follower's parent's space, where it is added again: a world offset
// added there would make a follower under a scaled parent jump as soon as it starts to follow.
Vector3 UIChildTransformMgr::LeaderSeenFrom(const Transform& follower) const {
    const Transform* const space = follower.Parent();
    const Vector3 world = GetTransform().Position();
    // Without a parent, the follower's local space is the world's.
    return space ? space->InverseTransformPoint(world) : world;
}

void UIChildTransformMgr::KeepPosFollow(SceneObject& obj) {
    TransformFollower& record = Enlist(obj);
    record.followPosition = true;
    const Transform& follower = obj.GetTransform();
    // Lead adds this back to the same expression, so the follower does not move when it starts.
    // With the leader seen at (10, 0) and the follower at (30, 5) the offset is (20, 5); once the
    // leader is at (15, 0) the follower goes to (35, 5). Calling again measures afresh.
    record.posOffset = follower.LocalPosition() - LeaderSeenFrom(follower);
}

void UIChildTransformMgr::KeepScaleFollow(SceneObject& obj) {
    TransformFollower& record = Enlist(obj);
    record.followScale = true;
    // A difference, not a ratio: a follower at 2 with its leader at 1 keeps +1, so a leader at 2
    // gives 3 and not 4.
    record.scaleOffset = obj.GetTransform().LocalScale() - GetTransform().LocalScale();
}

void UIChildTransformMgr::KeepAngleFollow(SceneObject& obj) {
    TransformFollower& record = Enlist(obj);
    record.followAngle = true;
    // Taken axis by axis in degrees: 45 against the leader's 30 keeps 15, and a leader at 90 then
    // gives 105.
    record.angleOffset = obj.GetTransform().LocalEulerAngles() - GetTransform().LocalEulerAngles();
}

void UIChildTransformMgr::RemoveItem(SceneObject* obj) {
    // The whole record goes, so position, scale, rotation and shown state all stop following
    // together.
    if (const auto found = Find(obj); found != follows.end()) follows.erase(found);
}

void UIChildTransformMgr::OnUpdate() {
    // With no followers the changed flag is left set, so one added later is led at the next
    // update. An offset edited while the leader rests takes effect only when the leader next
    // changes.
    if (!GetTransform().HasChanged() || follows.empty()) return;
    for (const auto& record : follows) {
        if (record && record->obj) Lead(*record);
    }
    // Cleared after the loop, so a mark that moving the followers puts on the leader does not
    // cause another pass.
    GetTransform().SetChanged(false);
}

// Needs a record whose obj is set, which OnUpdate checks. Position goes through world space,
// whereas scale and rotation are copied from local to local, whatever the parents' own scale and
// rotation.
void UIChildTransformMgr::Lead(const TransformFollower& record) const {
    const Transform& leader = GetTransform();
    Transform& follower = record.obj->GetTransform();
    if (record.followPosition) {
        follower.SetLocalPosition(LeaderSeenFrom(follower) + record.posOffset);
    }
    if (record.followScale) follower.SetLocalScale(leader.LocalScale() + record.scaleOffset);
    if (record.followAngle) {
        follower.SetLocalEulerAngles(leader.LocalEulerAngles() + record.angleOffset);
    }
}

void UIChildTransformMgr::ShowFollowers(bool shown) {
    // SetActive can run scripts that add or remove followers, so the loop uses a copy; its shared
    // pointers also keep removed records alive until it ends.
    for (const auto& record : std::vector(follows)) {
        if (record && record->obj && record->followActive) record->obj->SetActive(shown);
    }
}

void OnRectTransformDimensionsChangeDispatcher::Describe(
    Class<OnRectTransformDimensionsChangeDispatcher>& c) {
    c.Base<Component>()
        .Summary("Tells the framework code that listens when its rectangle's size changes.")
        .Callback("onChange", &OnRectTransformDimensionsChangeDispatcher::onChange, kHidden);
}

void OnRectTransformDimensionsChangeDispatcher::OnRectChanged() {
    const Vector2 size = GetTransform().GetRect().Size();
    // Stores the new size before calling out, so a nested call with the same size stays silent. A
    // change that leaves the size as it was, such as a move, is not reported.
    if (std::exchange(size_, size) != size) onChange();
}

}  // namespace tarvo
