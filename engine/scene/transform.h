// Where a scene object is: its place in the hierarchy, its position, rotation and scale, and, for
// an object of the UI, its rectangle. Every object has exactly one.
//
// A rectangle hangs between two anchors, given as fractions of its parent's rectangle. Its size is
// the distance between them plus `sizeDelta`; `anchoredPosition` is its pivot's offset from them.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/seldom_set.h"
#include "engine/scene/component.h"

namespace tarvo::engine {

class Transform final : public Component {
public:
    static void Describe(Class<Transform>& c);

    Transform* Parent() const { return parent_; }
    // Goes last among the new parent's children; a cycle is an Error. Without `keepWorld` the local
    // placement is kept instead.
    void SetParent(Transform* parent, bool keepWorld = true);
    Transform& Root();
    // True of the transform itself, too.
    bool IsChildOf(const Transform& ancestor) const;

    // Copy these before a walk that calls anything which might re-parent or destroy.
    std::span<Transform* const> Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform& GetChild(int index) const;
    // By names separated with "/", inactive objects included; "" is the transform itself.
    Transform* Find(std::string_view path);

    int SiblingIndex() const;
    // Clamped to the places that there are.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    Vector3 LocalPosition() const { return offset_ + Vector3(AnchorPoint(), 0); }
    void SetLocalPosition(Vector3 position);
    Quaternion LocalRotation() const { return turn_.Get().rotation; }
    void SetLocalRotation(Quaternion rotation);
    Vector3 LocalEulerAngles() const { return ToEuler(LocalRotation()); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(FromEuler(degrees)); }
    Vector3 LocalScale() const { return turn_.Get().scale; }
    void SetLocalScale(Vector3 scale);

    Vector3 Position() const { return Vector3(LocalToWorld()[3]); }
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 EulerAngles() const { return ToEuler(Rotation()); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(FromEuler(degrees)); }
    // The product of the scales down to here: exact unless a rotation shears it.
    Vector3 LossyScale() const;
    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }

    const Matrix4& LocalToWorld() const;
    // Finite also where a scale is zero: that axis collapses to 0.
    Matrix4 WorldToLocal() const;
    Vector3 TransformPoint(Vector3 local) const { return MultiplyPoint(LocalToWorld(), local); }
    Vector3 InverseTransformPoint(Vector3 world) const {
        return MultiplyPoint(WorldToLocal(), world);
    }

    // Gives a plain transform a centred rectangle of 100 x 100 without moving it. Setting any of
    // the rectangle's properties does the same first.
    void MakeRect();
    bool IsRect() const { return isRect_; }
    // In the transform's own space, whose origin is the pivot.
    Rect GetRect() const { return rect_; }
    // Bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> WorldCorners() const;

    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 anchor) { Reshape(anchorMin_, anchor); }
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 anchor) { Reshape(anchorMax_, anchor); }
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot) { Reshape(pivot_, pivot); }
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 delta) { Reshape(sizeDelta_, delta); }
    Vector2 AnchoredPosition() const { return Vector2(offset_); }
    void SetAnchoredPosition(Vector2 position);
    // The bottom left corner from the lower anchor, and the top right one from the upper.
    Vector2 OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }
    void SetOffsetMin(Vector2 offset);
    Vector2 OffsetMax() const { return AnchoredPosition() + sizeDelta_ * (1.0f - pivot_); }
    void SetOffsetMax(Vector2 offset);
    // Sets the resulting width (axis 0) or height (axis 1), whatever the anchors are.
    void SetSizeOnAxis(int axis, float size);

    // Set whenever the world placement changes, until someone clears it.
    bool HasChanged() const { return changed_; }
    void SetChanged(bool changed);
    // Differs from an earlier reading if the world placement has changed since.
    std::uint32_t WorldVersion() const;

    // These two count up whenever any transform moves, and whenever any object is added, removed,
    // re-parented, reordered, activated or deactivated: what is derived from the scene as a whole
    // can tell at a glance that it is still good.
    static std::uint64_t MoveCount() { return moveCount_; }
    static std::uint64_t HierarchyCount() { return hierarchyCount_; }

    // Takes the local placement and the rectangle of another transform.
    void CopyPlacement(const Transform& other);

private:
    friend class Scene;
    friend class SceneObject;

    Vector2 AnchorPoint() const;
    void SetOffset(Vector3 offset);
    void SetOffsets(Vector2 min, Vector2 max);
    void Reshape(Vector2& field, Vector2 value);
    void UpdateRect();
    void MarkMoved();
    void Relink(Transform* parent);

    static inline std::uint64_t moveCount_ = 0;
    static inline std::uint64_t hierarchyCount_ = 0;

    // Most objects of the UI are neither turned nor scaled.
    struct Turn {
        Quaternion rotation;
        Vector3 scale{1};
    };

    // The flags and the counter first, in the space that Component leaves at its end.
    bool isRect_ = false;
    bool changed_ = true;
    // If a transform is stale, so is everything under it.
    mutable bool stale_ = true;
    mutable std::uint32_t worldVersion_ = 0;

    // From the anchors for a rectangle, from the parent's origin otherwise.
    Vector3 offset_{0};
    Vector2 anchorMin_{0.5f};
    Vector2 anchorMax_{0.5f};
    Vector2 pivot_{0.5f};
    Vector2 sizeDelta_{0};
    Rect rect_;

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    SeldomSet<Turn> turn_;
    mutable Matrix4 world_;
};

}  // namespace tarvo::engine
