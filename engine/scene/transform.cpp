/*
 * Keeps a tree of transforms and works out, from values relative to the parent, where each one is
 * in the world and what rectangle it has. Setters store local values only; SetPosition and
 * SetRotation first convert through the parent. A move just marks the transform and everything
 * under it stale, and LocalToWorld rebuilds a matrix when it is next read. Rectangles are instead
 * recomputed at once by UpdateRect, down the tree, which runs hooks that may re-parent or destroy
 * transforms on the way.
 */
#include "engine/scene/transform.h"

#include <fmt/core.h>

#include <algorithm>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/reflect/class.h"
#include "engine/scene/scene_object.h"

namespace tarvo::engine {
namespace {

constexpr Vector2 kDefaultSize{100, 100};

// The hierarchy is walked recursively everywhere; this keeps those walks within the stack.
constexpr int kDeepestHierarchy = 256;

// Gives 0 for an axis that is zero or nearly so, which keeps infinities out of WorldToLocal and
// SetParent: (2, 0, 4) gives (0.5, 0, 0.25).
Vector3 Reciprocal(Vector3 scale) {
    const auto of = [](float s) { return std::abs(s) > 1e-12f ? 1 / s : 0; };
    return {of(scale.x), of(scale.y), of(scale.z)};
}

int Depth(const Transform* transform) { return transform ? 1 + Depth(transform->Parent()) : 0; }

int Height(const Transform& transform) {
    int below = 0;
    for (const Transform* child : transform.Children()) below = std::max(below, Height(*child));
    return 1 + below;
}

// Throws before SetParent has changed anything, so a refused move leaves the tree as it was.
void CheckNewParent(const Transform& child, const Transform& parent) {
    const auto refuse = [&](std::string_view reason) {
        throw Error(
            fmt::format("\"{}\" cannot go under \"{}\": {}", child.Name(), parent.Name(), reason));
    };
    // IsChildOf is true of the transform itself, so this also refuses an object as its own parent.
    // A cycle would leave upward walks such as Root without an end.
    if (parent.IsChildOf(child)) refuse("it would be its own ancestor");
    if (parent.GetSceneObject().IsBeingDestroyed()) refuse("that is being destroyed");
    // Adds the levels down to the parent and those from the child down: a parent at level 200
    // takes a subtree 56 levels high, for 256 in all, but not one of 57.
    if (Depth(&parent) + Height(child) > kDeepestHierarchy) refuse("the hierarchy is too deep");
}

}  // namespace

void Transform::Describe(Class<Transform>& c) {
    using T = Transform;
    // A member pointer carries no default argument, so this form supplies keepWorld = true for the
    // property and for calls with one argument. The two-argument overload below serves calls that
    // pass the flag.
    const auto setParent = [](T& self, T* parent) { self.SetParent(parent); };
    c.Base<Component>()
        .Summary(
            "An object's place in the tree and in space; for a UI object also its rectangle, "
            "laid out by anchors in its parent's rectangle.")
        .Property("anchorMin", &T::AnchorMin, &T::SetAnchorMin,
                  "where its lower left corner is tied to in its parent's rectangle, from (0, 0) "
                  "at the parent's lower left to (1, 1) at its upper right")
        .Property("anchorMax", &T::AnchorMax, &T::SetAnchorMax,
                  "where its upper right corner is tied to, in the same terms")
        .Property("pivot", &T::Pivot, &T::SetPivot,
                  "the point of its rectangle that it is placed, turned and scaled by, from (0, 0) "
                  "at its lower left to (1, 1) at its upper right")
        .Property("sizeDelta", &T::SizeDelta, &T::SetSizeDelta,
                  "its size less the span between its anchors, in units; its size where the "
                  "anchors meet")
        .Property("anchoredPosition", &T::AnchoredPosition, &T::SetAnchoredPosition,
                  "where its pivot is, from the point between its anchors, in units")
        .Property("offsetMin", &T::OffsetMin, &T::SetOffsetMin,
                  "its lower left corner, from its lower anchor")
        .Property("offsetMax", &T::OffsetMax, &T::SetOffsetMax,
                  "its upper right corner, from its upper anchor")
        .Property("localPosition", &T::LocalPosition, &T::SetLocalPosition,
                  "its place in its parent's space")
        .Property("localRotation", &T::LocalRotation, &T::SetLocalRotation,
                  "its rotation in its parent's space")
        .Property("localEulerAngles", &T::LocalEulerAngles, &T::SetLocalEulerAngles,
                  "the same rotation as angles about x, y and z, in degrees")
        .Property("localScale", &T::LocalScale, &T::SetLocalScale, "its scale along its own axes")
        .Property("position", &T::Position, &T::SetPosition, kNotAuthored, "its place in the world")
        .Property("rotation", &T::Rotation, &T::SetRotation, kNotAuthored,
                  "its rotation in the world")
        .Property("eulerAngles", &T::EulerAngles, &T::SetEulerAngles, kNotAuthored,
                  "its rotation in the world as angles about x, y and z, in degrees")
        .Property("hasChanged", &T::HasChanged, &T::SetChanged, kNotAuthored,
                  "true once its place in the world has changed, until a script sets it false")
        .Property("parent", &T::Parent, setParent, kNotAuthored,
                  "the transform above it, or nil at the top; setting it keeps the world place")
        .Property("lossyScale", &T::LossyScale,
                  "its scale in the world: the product of the scales above it, not exact where a "
                  "rotation shears it")
        .Property("forward", &T::Forward, "the direction of its z axis in the world")
        .Property("rect", &T::GetRect, "its rectangle in its own space, whose origin is the pivot")
        .Property("root", &T::Root, "the transform at the top of its tree")
        .Property("childCount", &T::ChildCount, "how many children it has")
        .Method("SetParent", setParent,
                "puts it last under a new parent, or at the top for nil; with false as a second "
                "argument it keeps its local place instead of its world place; a cycle is an error")
        .Method("SetParent", &T::SetParent)
        .Method("IsChildOf", &T::IsChildOf,
                "whether it is the transform given or somewhere below it")
        .Method("GetChild", &T::GetChild, "its child at a 0-based place")
        .Method("Find", &T::Find,
                "the transform below it at a path of names separated by \"/\", inactive ones "
                "included, or nil")
        .Method("GetSiblingIndex", &T::SiblingIndex,
                "its 0-based place among its parent's children")
        .Method("SetSiblingIndex", &T::SetSiblingIndex,
                "moves it to a 0-based place among its siblings, clamped to the places there are; "
                "later siblings draw on top")
        .Method("SetAsFirstSibling", &T::SetAsFirstSibling, "moves it first among its siblings")
        .Method("SetAsLastSibling", &T::SetAsLastSibling, "moves it last among its siblings")
        .Method("TransformPoint", &T::TransformPoint, "a point of its own space, in the world's")
        .Method("InverseTransformPoint", &T::InverseTransformPoint,
                "a point of the world, in its own space");
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    // Setting the present parent again changes nothing, not even the place among the siblings.
    if (parent == parent_) return;
    if (GetSceneObject().IsBeingDestroyed()) throw Error("\"" + Name() + "\" is being destroyed");
    if (parent) CheckNewParent(*this, *parent);

    // These go through the old parent, so they must be read before Relink replaces it.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();
    // Both parents are used after calls that may run hooks, and by then parent_ may be another
    // one.
    const Ref<Transform> oldParent = parent_;
    const Ref<Transform> newParent = parent;
    Relink(parent);
    UpdateRect();
    if (keepWorld) {
        SetPosition(position);
        SetRotation(rotation);
        // Divides the new parent's scale out: a world scale of 6 under a parent of 2 becomes a
        // local 3. On an axis where the parent's scale is 0 the local scale becomes 0.
        SetLocalScale(parent_ ? scale * Reciprocal(parent_->LossyScale()) : scale);
    }
    // A hook run by UpdateRect may have destroyed this object; then nobody is notified.
    if (IsDestroyed()) return;
    GetSceneObject().AfterReparenting();
    if (oldParent) oldParent->GetSceneObject().Notify(&Component::OnChildrenChanged);
    if (newParent) newParent->GetSceneObject().Notify(&Component::OnChildrenChanged);
}

// Changes the links in both directions at once, so that a transform is in its parent's list
// exactly while parent_ points there. It neither checks the new parent nor notifies anyone;
// SetParent does both.
void Transform::Relink(Transform* parent) {
    if (parent_) {
        // From the back, where the child that was added last, and usually leaves first, is.
        auto& siblings = parent_->children_;
        // base() of a reverse iterator points one past its element, hence the step back: for B in
        // {A, B, C} it points at C.
        siblings.erase(std::find(siblings.rbegin(), siblings.rend(), this).base() - 1);
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    ++hierarchyCount_;
    // The new parent may be stale, and MarkMoved relies on everything under a stale transform
    // being stale too.
    MarkMoved();
}

Transform& Transform::Root() { return parent_ ? parent_->Root() : *this; }

bool Transform::IsChildOf(const Transform& ancestor) const {
    return this == &ancestor || (parent_ && parent_->IsChildOf(ancestor));
}

Transform& Transform::GetChild(int index) const {
    if (index >= 0 && index < ChildCount()) return *children_[index];
    throw Error(fmt::format("\"{}\" has {} children, none at {}", Name(), ChildCount(), index));
}

// Takes one name off the path and searches on from each child that bears it. Siblings may share a
// name: if the first has no match for the rest, the next is tried.
Transform* Transform::Find(std::string_view path) {
    if (path.empty()) return this;
    const std::string_view name = path.substr(0, path.find('/'));
    // The last name has no "/" after it, and substr throws beyond the end: for "b" the start is
    // held at 1, not 2, and the empty rest then finds the child itself.
    const std::string_view rest = path.substr(std::min(name.size() + 1, path.size()));
    for (Transform* child : children_) {
        if (child->Name() != name) continue;
        if (Transform* found = child->Find(rest)) return found;
    }
    return nullptr;
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    return static_cast<int>(std::ranges::find(parent_->children_, this) -
                            parent_->children_.begin());
}

// Does nothing at the top of a tree, where no parent holds an order.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    const auto from = siblings.begin() + SiblingIndex();
    const auto to = siblings.begin() + Clamp(index, 0, parent_->ChildCount() - 1);
    if (from == to) return;
    if (from < to) {
        // The siblings between close up by one place: in {A, B, C, D}, moving A to 2 gives {B, C,
        // A, D}. The other branch shifts them the other way: D to 1 gives {A, D, B, C}.
        std::rotate(from, from + 1, to + 1);
    } else {
        std::rotate(to, from, from + 1);
    }
    // Order has no part in any placement, so nothing is marked as moved.
    ++hierarchyCount_;
    parent_->GetSceneObject().Notify(&Component::OnChildrenChanged);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->ChildCount() - 1);
}

// Only the offset from the anchor point is stored. With that point at (100, 50), the position (90,
// 40) is kept as (-10, -10), and follows when the parent's rectangle changes.
void Transform::SetLocalPosition(Vector3 position) {
    SetOffset(position - Vector3(AnchorPoint(), 0));
}

void Transform::SetOffset(Vector3 offset) {
    if (std::exchange(offset_, offset) != offset) MarkMoved();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    // Rotation is undone elsewhere by the conjugate, which is the inverse only for a unit
    // quaternion.
    rotation = glm::normalize(rotation);
    // Not writing an equal value also leaves turn_ unwritten, which keeps LocalToWorld on its
    // short branch.
    if (rotation == LocalRotation()) return;
    turn_.Set(&Turn::rotation, rotation);
    MarkMoved();
}

void Transform::SetLocalScale(Vector3 scale) {
    if (scale == LocalScale()) return;
    turn_.Set(&Turn::scale, scale);
    MarkMoved();
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * LocalRotation() : LocalRotation();
}

void Transform::SetRotation(Quaternion rotation) {
    // Solves parent * local = world for the local rotation.
    SetLocalRotation(parent_ ? glm::conjugate(parent_->Rotation()) * rotation : rotation);
}

Vector3 Transform::LossyScale() const {
    return parent_ ? parent_->LossyScale() * LocalScale() : LocalScale();
}

// Rebuilds the matrix only if stale, refreshing the ancestors first, so a fresh transform never
// has a stale one above it. Several moves between two reads raise worldVersion_ once.
const Matrix4& Transform::LocalToWorld() const {
    if (!stale_) return world_;
    const Vector4 position(LocalPosition(), 1);
    if (!turn_.IsWritten()) {
        // Neither turned nor scaled, as most of a UI is: the parent's axes, moved to the position.
        // The same as the whole product below, for a fraction of its work.
        world_ = parent_ ? parent_->LocalToWorld() : Matrix4(1);
        // world_ still holds the parent's matrix here, so the product takes the position into the
        // world.
        world_[3] = parent_ ? world_ * position : position;
    } else {
        const Turn& turn = turn_.Get();
        Matrix4 local = glm::scale(glm::mat4_cast(turn.rotation), turn.scale);
        local[3] = position;
        world_ = parent_ ? parent_->LocalToWorld() * local : local;
    }
    stale_ = false;
    ++worldVersion_;
    return world_;
}

// Undoes the placement in reverse order: ancestors first, then position, rotation and scale. At
// position 10 with scale 2, a world x of 14 becomes 4, then 2. Nothing is cached; each call walks
// to the top.
Matrix4 Transform::WorldToLocal() const {
    const Turn& turn = turn_.Get();
    const Matrix4 unscaled = glm::scale(Matrix4(1), Reciprocal(turn.scale));
    const Matrix4 unrotated = unscaled * glm::mat4_cast(glm::conjugate(turn.rotation));
    const Matrix4 fromParent = glm::translate(unrotated, -LocalPosition());
    return parent_ ? fromParent * parent_->WorldToLocal() : fromParent;
}

void Transform::MarkMoved() {
    ++moveCount_;
    // If it was stale already, so is all below it, and changed_ is still set, so the walk can
    // stop.
    if (std::exchange(stale_, true)) return;
    changed_ = true;
    for (Transform* child : children_) child->MarkMoved();
}

void Transform::SetChanged(bool changed) {
    // A stale transform is not told of further moves, so it must not stay stale with a clear flag.
    LocalToWorld();
    changed_ = changed;
}

std::uint32_t Transform::WorldVersion() const {
    // The counter rises only when the matrix is rebuilt, so a pending move has to be worked out
    // first.
    LocalToWorld();
    return worldVersion_;
}

void Transform::MakeRect() {
    if (isRect_) return;
    // Read first, because the anchor point starts to count once isRect_ is set. With that point at
    // (100, 50), a transform at (30, 20) gets the offset (-70, -30) and stays in place.
    const Vector3 position = LocalPosition();
    isRect_ = true;
    sizeDelta_ = kDefaultSize;
    SetLocalPosition(position);
    UpdateRect();
}

std::array<Vector3, 4> Transform::WorldCorners() const {
    return {TransformPoint({rect_.x, rect_.y, 0}), TransformPoint({rect_.x, rect_.YMax(), 0}),
            TransformPoint({rect_.Max(), 0}), TransformPoint({rect_.XMax(), rect_.y, 0})};
}

// The point at the pivot's fraction of the way between the anchors, in the parent's space. For a
// parent from x = -100 to 100, anchors 0 and 1 and a pivot of 0.25 give -50.
Vector2 Transform::AnchorPoint() const {
    if (!isRect_ || !parent_) return Vector2(0);
    const Rect& around = parent_->rect_;
    return around.Min() + around.Size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void Transform::SetAnchoredPosition(Vector2 position) {
    MakeRect();
    SetOffset(Vector3(position, offset_.z));
}

void Transform::SetOffsetMin(Vector2 offset) {
    // Must precede OffsetMax, which reads the size that this may set.
    MakeRect();
    SetOffsets(offset, OffsetMax());
}

void Transform::SetOffsetMax(Vector2 offset) {
    MakeRect();
    SetOffsets(OffsetMin(), offset);
}

// Inverts OffsetMin and OffsetMax. With a centred pivot, (10, 10) and (-10, -10) give position (0,
// 0) and sizeDelta (-20, -20): a margin of 10 if the anchors are the parent's corners.
void Transform::SetOffsets(Vector2 min, Vector2 max) {
    SetAnchoredPosition(min + (max - min) * pivot_);
    SetSizeDelta(max - min);
}

void Transform::SetSizeOnAxis(int axis, float size) {
    MakeRect();
    const float around = parent_ ? parent_->rect_.Size()[axis] : 0;
    Vector2 delta = sizeDelta_;
    // Solves the size formula of UpdateRect for sizeDelta: 150 wide in a parent of 200 with
    // anchors 0 and 1 gives -50.
    delta[axis] = size - around * (anchorMax_[axis] - anchorMin_[axis]);
    SetSizeDelta(delta);
}

void Transform::Reshape(Vector2& field, Vector2 value) {
    // Comes before the write, since it sets sizeDelta_, which may be the very field passed in.
    MakeRect();
    if (std::exchange(field, value) == value) return;
    // Anchors and pivot shift the anchor point, and the hooks that UpdateRect runs may read the
    // world place.
    MarkMoved();
    UpdateRect();
}

void Transform::UpdateRect() {
    if (!isRect_ || IsDestroyed()) return;
    const Vector2 around = parent_ ? parent_->rect_.Size() : Vector2(0);
    const Vector2 size = around * (anchorMax_ - anchorMin_) + sizeDelta_;
    const Rect rect{-size.x * pivot_.x, -size.y * pivot_.y, size.x, size.y};
    // An unchanged rectangle ends the walk, as nothing below depends on anything else here.
    if (std::exchange(rect_, rect) == rect) return;
    // Children hang from anchor points in this rectangle. All are marked before the first hook
    // runs, so that none is read with an outdated matrix.
    for (Transform* child : children_) child->MarkMoved();
    // By index, because a child's hook may change the children.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateRect();
    // Told last, when the children have their new rectangles; one of their hooks may have
    // destroyed this object.
    if (!IsDestroyed()) GetSceneObject().Notify(&Component::OnRectChanged);
}

// Copies the stored offset, not the resulting position, so a rectangle under a different parent is
// laid out anew in that parent. Parent and children stay as they are.
void Transform::CopyPlacement(const Transform& other) {
    offset_ = other.offset_;
    turn_ = other.turn_;
    anchorMin_ = other.anchorMin_;
    anchorMax_ = other.anchorMax_;
    pivot_ = other.pivot_;
    sizeDelta_ = other.sizeDelta_;
    isRect_ = other.isRect_;
    MarkMoved();
    UpdateRect();
}

}  // namespace tarvo::engine
