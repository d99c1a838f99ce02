// The base of the components that arrange their object's children. A group arranges them before the
// frame is drawn whenever a child comes, goes, is shown, hidden or resized, or its own size
// changes.
#pragma once

#include <vector>

#include "engine/ui/alignment.h"
#include "engine/ui/layout/layout_element.h"

namespace tarvo::engine {

class LayoutGroup : public Component, public ILayoutSource {
public:
    static void Describe(Class<LayoutGroup>& c);

    // Arranges every enabled group at or under `root` within the call.
    static void RebuildNow(Transform& root);
    // What `element` asks for has changed: the groups around it will arrange their children again.
    static void MarkForRebuild(const Transform& element);

    // Call after changing a field.
    void SetDirty();

    void OnEnable() override;
    void OnDisable() override;

    // Left, bottom, right, top.
    Vector4 padding;
    Alignment childAlignment = Alignment::UpperLeft;

protected:
    // Settles the children's widths and x for axis 0, their heights and y for axis 1.
    virtual void Arrange(int axis) = 0;

    // The active children that do not ask to be left alone. While the group arranges them the list
    // stands still, so a callback may have destroyed any of them.
    const std::vector<Ref<Transform>>& Items();

    float PaddingAlong(int axis) const { return padding[axis] + padding[axis + 2]; }
    // The group's size less its padding.
    float Room(int axis) const;
    // How much of this spare room comes before the content: to its left, or above it.
    float Lead(int axis, float spare) const;
    // `offset` counts from inside the padding, rightwards or downwards.
    void Place(Ref<Transform> item, int axis, float offset, float size) const;

private:
    struct Seen {
        Ref<Transform> transform;
        Vector2 size;
    };

    static void RebuildDirty();
    static void ArrangeTree(Ref<Transform> root, int axis);
    bool LooksAsArranged();
    void RememberLook();

    std::vector<Ref<Transform>> items_;
    // The group itself and then its items, as it last left them.
    std::vector<Seen> seen_;
    bool dirty_ = false;
    bool arranging_ = false;
};

}  // namespace tarvo::engine
