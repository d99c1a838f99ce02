/*
 * Decides which groups need arranging and walks the tree to do it. A change marks the outermost
 * group of an unbroken nest, and RebuildDirty later arranges each marked group with everything
 * under it, widths first and then heights. Derived classes supply Arrange, which places children
 * through Place. Setting sizes can run callbacks that destroy or disable things, so references are
 * tested again after such steps.
 */
#include "engine/ui/layout/layout_group.h"

#include <algorithm>
#include <utility>

#include "engine/base/scope_exit.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rebuild.h"
#include "engine/ui/watched_field.h"

namespace tarvo::engine {
namespace {

std::vector<Ref<LayoutGroup>> liveGroups;
// Set along with a group's dirty_, so that a frame without marks need not search the list.
bool anyDirty = false;

LayoutGroup* GroupOn(const Transform* transform) {
    // Takes null, so callers can pass the parent of a root.
    auto* const group =
        transform ? transform->GetSceneObject().GetComponent<LayoutGroup>() : nullptr;
    return group && group->IsActiveAndEnabled() ? group : nullptr;
}

bool TakesPart(const Transform& child) {
    const SceneObject& object = child.GetSceneObject();
    const auto* const element = object.GetComponent<LayoutElement>();
    // A disabled LayoutElement has no say here, even with ignoreLayout set.
    return object.IsActive() && child.IsRect() &&
           !(element && element->IsEnabled() && element->ignoreLayout);
}

}  // namespace

void LayoutGroup::Describe(Class<LayoutGroup>& c) {
    c.Base<Component>()
        .Summary(
            "The base of the components that arrange their object's children, before the "
            "frame is drawn, whenever something about them changes.")
        .Static("RebuildNow", &RebuildNow,
                "arranges now every group at or under a transform, instead of at the frame's end")
        .Property(
            "preferredWidth", [](LayoutGroup& g) { return g.MeasureLayout(0).preferred; },
            "the width that its children and padding ask for")
        .Property(
            "preferredHeight", [](LayoutGroup& g) { return g.MeasureLayout(1).preferred; },
            "the height that its children and padding ask for");
    DescribeWatched<&LayoutGroup::padding, &LayoutGroup::SetDirty>(
        c, "padding", "the room kept free inside its edges: left, bottom, right, top");
    DescribeWatched<&LayoutGroup::childAlignment, &LayoutGroup::SetDirty>(
        c, "childAlignment", "where the children sit in the room that they do not fill");
}

void LayoutGroup::OnEnable() {
    // The statics make both listeners register once, when the first group is enabled, and serve
    // all groups.
    [[maybe_unused]] static const ListenerId rebuilds = UiRebuild::OnLayout().Add(&RebuildDirty);
    [[maybe_unused]] static const ListenerId changes = UiRebuild::OnLayoutDirty().Add(
        [](Graphic& graphic) { MarkForRebuild(graphic.GetTransform()); });
    liveGroups.push_back(this);
    SetDirty();
}

void LayoutGroup::OnDisable() {
    std::erase(liveGroups, Ref(this));
    SetDirty();
}

void LayoutGroup::SetDirty() {
    if (IsCreated()) MarkForRebuild(GetTransform());
}

// What a group asks for depends on its children, so the outermost of a nest starts the work.
void LayoutGroup::MarkForRebuild(const Transform& element) {
    // The sizes that a group gives its children are no news to it.
    const LayoutGroup* const around = GroupOn(element.Parent());
    // Without this, each size set by Place would mark the group again while it arranges.
    if (around && around->arranging_) return;
    LayoutGroup* outermost = GroupOn(&element);
    // The climb stops at the first parent without an active group. If a group sits directly in
    // another, the outer one is marked; with a plain object between them, the inner one is.
    for (const Transform* at = element.Parent(); GroupOn(at); at = at->Parent()) {
        outermost = GroupOn(at);
    }
    if (outermost) outermost->dirty_ = anyDirty = true;
}

void LayoutGroup::RebuildDirty() {
    static std::uint64_t changesSeen = 0;
    const auto changes = [] { return Transform::MoveCount() + Transform::HierarchyCount(); };
    // The groups are compared with their remembered look only if some transform has moved or
    // changed place in the hierarchy since the last call.
    if (changesSeen != changes()) {
        for (const Ref<LayoutGroup>& group : liveGroups) {
            if (!group->LooksAsArranged()) group->SetDirty();
        }
    }
    // Read before arranging, so the moves made below cause one more comparison next time, which
    // RememberLook lets undisturbed groups pass.
    changesSeen = changes();
    // Cleared before the work, so a mark made during it gets the next call past this test.
    if (!std::exchange(anyDirty, false)) return;
    // Callbacks may enable and disable groups meanwhile.
    static std::vector<Ref<LayoutGroup>> due;
    due = liveGroups;
    for (const Ref<LayoutGroup>& group : due) {
        // The flag may already be down, because arranging an earlier group also arranges those
        // under it.
        if (group && group->dirty_) RebuildNow(group->GetTransform());
    }
}

void LayoutGroup::RebuildNow(Transform& root) {
    const Ref<Transform> kept = root;
    // The whole tree gets its widths before any height, as heights can depend on widths, like the
    // rows of a flexible grid.
    for (int axis : {0, 1}) ArrangeTree(kept, axis);
}

void LayoutGroup::ArrangeTree(Ref<Transform> root, int axis) {
    if (!root || !root->GetSceneObject().IsActiveInHierarchy()) return;
    LayoutGroup* const group = GroupOn(root.Get());
    // A callback may ask for a rebuild while this group is arranging; the group is then passed
    // over, but its children are still visited.
    if (group && !group->arranging_) {
        group->dirty_ = false;
        // Must come before arranging_ is set, for after that Items returns the stored list without
        // refreshing it.
        group->Items();
        group->arranging_ = true;
        const ScopeExit done([group] { group->arranging_ = false; });
        group->Arrange(axis);
        if (group->IsDestroyed()) return;
        group->RememberLook();
    }
    // Parents go first, so a nested group arranges within the size it was just given. The count is
    // read anew each time, since callbacks may remove children.
    for (int i = 0; root && i < root->ChildCount(); ++i) ArrangeTree(root->GetChild(i), axis);
}

const std::vector<Ref<Transform>>& LayoutGroup::Items() {
    if (arranging_) return items_;
    items_.clear();
    for (Transform* child : GetTransform().Children()) {
        if (TakesPart(*child)) items_.push_back(child);
    }
    return items_;
}

bool LayoutGroup::LooksAsArranged() {
    // The extra entry is the group itself. A group never arranged has an empty seen_ and so fails
    // here. Only identity, order and size are compared, so a child that merely moved is not put
    // back.
    if (seen_.size() != Items().size() + 1) return false;
    const auto isAsSeen = [](const Ref<Transform>& transform, const Seen& seen) {
        return transform == seen.transform && transform->GetRect().Size() == seen.size;
    };
    return isAsSeen(GetTransform(), seen_.front()) &&
           std::equal(items_.begin(), items_.end(), seen_.begin() + 1, isAsSeen);
}

void LayoutGroup::RememberLook() {
    seen_.assign({{GetTransform(), GetTransform().GetRect().Size()}});
    for (const Ref<Transform>& item : items_) {
        if (item) seen_.push_back({item, item->GetRect().Size()});
    }
}

float LayoutGroup::Room(int axis) const {
    return GetTransform().GetRect().Size()[axis] - PaddingAlong(axis);
}

float LayoutGroup::Lead(int axis, float spare) const {
    const Vector2 pivot = PivotOf(childAlignment);
    // The pivot's y counts up from the bottom but the lead counts down from the top, hence the
    // reversal. Negative spare room gives a negative lead, and the content sticks out.
    return spare * (axis == 0 ? pivot.x : 1 - pivot.y);
}

void LayoutGroup::Place(Ref<Transform> item, int axis, float offset, float size) const {
    const Vector2 topLeft(0, 1);
    if (item && (item->AnchorMin() != topLeft || item->AnchorMax() != topLeft)) {
        // Moving the anchors would change the rectangle, so the size is saved and put back, which
        // matters for the axis not being set now.
        const Vector2 ownSize = item->GetRect().Size();
        item->SetAnchorMin(topLeft);
        if (item) item->SetAnchorMax(topLeft);
        if (item) item->SetSizeDelta(ownSize);
    }
    if (item) item->SetSizeOnAxis(axis, size);
    if (!item) return;
    Vector2 position = item->AnchoredPosition();
    // With left padding 10, offset 110, size 100 and a centred pivot, x is 10 + 110 + 50 = 170.
    // Downwards is negative: top padding 5, offset 0 and size 40 give y = -25.
    position[axis] = axis == 0 ? padding.x + offset + size * item->Pivot().x
                               : -padding.w - offset - size * (1 - item->Pivot().y);
    item->SetAnchoredPosition(position);
}

}  // namespace tarvo::engine
